#pragma once

// The state of one cached thing of the library store: nothing asked yet, a first
// load, a load beside data already shown, a next page, done, or failed with the
// service's error (earlier data, if any, stays beside a failure).

#include "api/APIError.h"

#include <QObject>
#include <QString>

#include <optional>

class LoadPhase
{
    Q_GADGET
    Q_PROPERTY(Kind kind READ kind CONSTANT)
    Q_PROPERTY(bool isInitial READ isInitial CONSTANT)
    Q_PROPERTY(bool isBusy READ isBusy CONSTANT)
    Q_PROPERTY(bool isFailed READ isFailed CONSTANT)
    Q_PROPERTY(QString errorText READ errorText CONSTANT)

public:
    enum class Kind { Idle, Loading, Refreshing, LoadingMore, Loaded, Failed };
    Q_ENUM(Kind)

    static constexpr Kind Idle = Kind::Idle;
    static constexpr Kind Loading = Kind::Loading;
    static constexpr Kind Refreshing = Kind::Refreshing;
    static constexpr Kind LoadingMore = Kind::LoadingMore;
    static constexpr Kind Loaded = Kind::Loaded;

    LoadPhase() = default;
    // Every case but Failed, which carries its error: use failed().
    LoadPhase(Kind kind);
    static LoadPhase failed(APIError error);

    Kind kind() const { return m_kind; }
    // The error of a failed phase, else nothing.
    const std::optional<APIError> &error() const { return m_error; }

    // True while nothing has arrived yet (idle or a first load): screens show
    // their placeholders instead of their content.
    bool isInitial() const { return m_kind == Kind::Idle || m_kind == Kind::Loading; }
    // A load of any kind is under way.
    bool isBusy() const { return m_kind == Kind::Loading || m_kind == Kind::Refreshing || m_kind == Kind::LoadingMore; }
    bool isFailed() const { return m_kind == Kind::Failed; }
    // The user-facing text of a failure, empty otherwise.
    QString errorText() const;

    // Equal cases; failed phases also need equal errors.
    friend bool operator==(const LoadPhase &a, const LoadPhase &b)
    {
        return a.m_kind == b.m_kind && a.m_error == b.m_error;
    }

private:
    Kind m_kind = Kind::Idle;
    std::optional<APIError> m_error;
};

#pragma once

// Open enumerations: a fixed set of known values plus one catch-all that holds any
// other string unchanged. A value outside the known set decodes without failing and is
// written back byte for byte. Equality and hashing go by the raw value alone, so
// Intent::unknown("Buy") == Intent::Buy.
//
// A conforming type derives from OpenEnum<Self, Case> where Case is an unscoped enum
// whose last enumerator is Other, and provides
//   static const std::array<QString, Other> &rawValues();

#include "api/JSONCoding.h"

#include <QHash>
#include <QString>

#include <array>
#include <optional>

template<class Derived, class CaseT> class OpenEnum
{
public:
    using Case = CaseT;

    // The catch-all holding the empty string (what a default-made record holds).
    constexpr OpenEnum()
        : m_case(Case::Other)
    { }

    // A known case. Other is not a case to build this way: use unknown().
    constexpr OpenEnum(Case c)
        : m_case(c)
    { }

    // The known case whose raw value equals `raw` exactly, else nothing.
    static std::optional<Derived> fromRawValue(const QString &raw)
    {
        const auto &raws = Derived::rawValues();
        for (std::size_t i = 0; i < raws.size(); ++i) {
            if (raws[i] == raw)
                return Derived(Case(i));
        }
        return std::nullopt;
    }

    // The catch-all holding `raw` unchanged.
    static Derived unknown(const QString &raw)
    {
        Derived d(Case(Derived::rawValues().size()));
        d.m_other = raw;
        return d;
    }

    // The case; Other for any value outside the known set (even one made by unknown()
    // with a known raw value).
    Case value() const { return m_case; }
    bool isOther() const { return std::size_t(m_case) >= Derived::rawValues().size(); }

    QString rawValue() const { return isOther() ? m_other : Derived::rawValues()[std::size_t(m_case)]; }

    friend bool operator==(const OpenEnum &a, const OpenEnum &b)
    {
        if (!a.isOther() && !b.isOther())
            return a.m_case == b.m_case;
        return a.rawValue() == b.rawValue();
    }
    friend size_t qHash(const OpenEnum &e, size_t seed = 0) { return qHash(e.rawValue(), seed); }

    static Derived fromReader(JSONReader &r)
    {
        const QString raw = json::Coder<QString>::read(r);
        if (auto known = fromRawValue(raw))
            return *known;
        return unknown(raw);
    }
    void writeJson(JSONWriter &w) const { w.string(rawValue()); }

    // For callers that hold value trees (see JSONCoding.h).
    static Derived fromJson(const QJsonValue &v, const QString &path = {}) { return json::fromValue<Derived>(v, path); }
    QJsonValue toJson() const { return json::toValue(static_cast<const Derived &>(*this)); }

private:
    Case m_case;
    QString m_other;
};

enum class IntentCase { Buy, Visit, Try, Inspire, Other };

// What a save is for. Raw values "Buy", "Visit", "Try", "Inspire".
class Intent : public OpenEnum<Intent, IntentCase>
{
public:
    using OpenEnum::OpenEnum;
    static constexpr Case Buy = Case::Buy;
    static constexpr Case Visit = Case::Visit;
    static constexpr Case Try = Case::Try;
    static constexpr Case Inspire = Case::Inspire;
    static constexpr Case Other = Case::Other;

    static const std::array<QString, 4> &rawValues();
    // The four known intents in the order they are offered: buy, visit, try, inspire.
    static const QList<Intent> &all();
};

enum class SaveStatusCase { Ready, Processing, Failed, Other };

// Whether the service has finished reading a save. Raw values "ready", "processing",
// "failed".
class SaveStatus : public OpenEnum<SaveStatus, SaveStatusCase>
{
public:
    using OpenEnum::OpenEnum;
    static constexpr Case Ready = Case::Ready;
    static constexpr Case Processing = Case::Processing;
    static constexpr Case Failed = Case::Failed;
    static constexpr Case Other = Case::Other;

    static const std::array<QString, 3> &rawValues();
};

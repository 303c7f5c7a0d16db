// Links that reach the application from outside (the desktop's URL handler,
// another instance, a page): read as deep links. Whatever is read carries only
// identifiers and tokens that pass their own character rules.

#include "FuzzCheck.h"

#include "app/core/DeepLink.h"

#include <QUrl>

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    for (const QUrl::ParsingMode mode : {QUrl::TolerantMode, QUrl::StrictMode}) {
        const std::optional<DeepLink> link = DeepLink::fromUrl(QUrl(text, mode), QStringLiteral("lurra.app"));
        if (!link)
            continue;
        switch (link->kind()) {
        case DeepLink::Kind::save:
            FUZZ_CHECK(DeepLink::isIdentifier(link->id()), "a save link names a save identifier");
            FUZZ_CHECK(!link->outcome() || *link->outcome() == u"yes" || *link->outcome() == u"no",
                       "a save link's answer is yes or no");
            break;
        case DeepLink::Kind::project:
            FUZZ_CHECK(DeepLink::isIdentifier(link->id()), "a project link names a project identifier");
            break;
        case DeepLink::Kind::invite:
            FUZZ_CHECK(DeepLink::isInviteToken(link->token()), "an invite link carries an invite token");
            break;
        case DeepLink::Kind::emailSignIn: FUZZ_CHECK(!link->token().isEmpty(), "a sign-in link carries a token"); break;
        case DeepLink::Kind::tab:
        case DeepLink::Kind::notifications: break;
        }
    }
    return 0;
}

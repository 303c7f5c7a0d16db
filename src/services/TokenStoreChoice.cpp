// The choice of the session's store, apart from the rest of the container:
// a program that only reads the session (lurra-safari answering `session`)
// links this and none of the network side.
#include "services/LurraServices.h"

#include "auth/FallbackTokenStore.h"
#include "auth/KeychainTokenStore.h"
#include "auth/LocalFileTokenStore.h"

std::shared_ptr<TokenStore> LurraServices::chooseTokenStore(const QString &storageDirectory)
{
    return std::make_shared<FallbackTokenStore>(
        std::make_shared<KeychainTokenStore>(QString::fromLatin1(keychainService),
                                             QString::fromLatin1(keychainAccount)),
        std::make_shared<LocalFileTokenStore>(storageDirectory + QStringLiteral("/session.json")),
        &KeychainTokenStore::serviceUsable);
}

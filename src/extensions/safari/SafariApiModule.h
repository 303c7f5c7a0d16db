#pragma once
// Loads lurra-safari-api.so on first use and keeps the SafariApi it makes.
// The module is looked for beside the program (the build tree) and then
// where it is installed relative to the program, a path fixed when the
// program was built: never one from the environment or from a message.

#include "SafariApi.h"

#include <functional>
#include <memory>

class SafariApiModule
{
public:
    using Parts = std::function<SafariApiParts()>;

    // `parts` is asked once, when the module has been loaded.
    explicit SafariApiModule(Parts parts);
    ~SafariApiModule();

    SafariApiModule(const SafariApiModule &) = delete;
    SafariApiModule &operator=(const SafariApiModule &) = delete;

    // The module's SafariApi, loaded and made on the first call; null when
    // the module is missing, cannot be loaded or refuses (a warning is
    // logged once, and no later call tries again).
    SafariApi *api();

    // Destroys the SafariApi (its container and network manager) while the
    // application still runs. The module itself stays loaded.
    void release();

private:
    Parts m_parts;
    bool m_tried = false;
    std::unique_ptr<SafariApi> m_api;
};

#include "platform/FontConfiguration.h"

#include <fontconfig/fontconfig.h>

namespace fontConfiguration {

Preload::Preload()
    : m_thread([] { FcInit(); })
{ }

Preload::~Preload()
{
    wait();
}

void Preload::wait()
{
    if (m_thread.joinable())
        m_thread.join();
}

} // namespace fontConfiguration

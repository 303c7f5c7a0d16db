#pragma once
// The desktop's font configuration (fontconfig) is read the first time a
// program asks for a font: some forty files parsed and the font caches
// mapped, about ten milliseconds of a start. Read on a thread of its own, it
// is ready when the application registers its fonts, and the time goes along
// with the display connection's making instead of after it.

#include <thread>

namespace fontConfiguration {

// Reads the configuration on a thread of its own from its making until
// wait() (or its end): make it before the QGuiApplication, wait before the
// first font is asked for. Reading it twice at once is safe, only wasted.
class Preload
{
public:
    Preload();
    ~Preload();
    Preload(const Preload &) = delete;
    Preload &operator=(const Preload &) = delete;

    void wait();

private:
    std::thread m_thread;
};

} // namespace fontConfiguration

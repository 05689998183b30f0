// Small helpers shared by the fuzz harnesses.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#ifdef QT_CORE_LIB
#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#endif
#ifdef QT_WIDGETS_LIB
#include <QApplication>
#endif

namespace fuzz {

// Harnesses lower the program's picture cap so that a small input cannot legitimately ask for
// gigabytes; the readers must still refuse anything above it before allocating.
constexpr int kPictureSide = 2048;

// Reads every byte of a decoded block, so a short block shows up under AddressSanitizer.
inline void touch(const void *block, size_t size)
{
    if (!block)
        return;
    const auto *bytes = static_cast<const uint8_t *>(block);
    uint8_t sum = 0;
    for (size_t i = 0; i < size; ++i)
        sum ^= bytes[i];
    volatile uint8_t sink = sum;
    (void)sink;
}

// Takes typed values from the front of an input; zeros once it runs dry.
class Bytes
{
public:
    Bytes(const uint8_t *data, size_t size)
        : m_data(data)
        , m_left(size)
    {
    }

    template <typename T> T take()
    {
        T value {};
        const size_t n = m_left < sizeof value ? m_left : sizeof value;
        std::memcpy(&value, m_data, n);
        m_data += n;
        m_left -= n;
        return value;
    }

    bool empty() const { return m_left == 0; }

private:
    const uint8_t *m_data;
    size_t m_left;
};

// Readers that take a file name get the input through one file per process, rewritten for
// every input (in /dev/shm when it exists, so fuzzing does not wear the disk).
inline std::string inputFile(const uint8_t *data, size_t size, const char *suffix = "")
{
    static const std::string folder = [] {
        const char *base = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
        return std::string(base) + "/fuzz-" + std::to_string(getpid());
    }();
    static bool made = false;
    if (!made) {
        made = mkdir(folder.c_str(), 0700) == 0 || access(folder.c_str(), W_OK) == 0;
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(folder, ignored);
        });
    }
    const std::string path = folder + "/input" + suffix;
    if (FILE *file = std::fopen(path.c_str(), "wb")) {
        if (size > 0)
            std::fwrite(data, 1, size, file);
        std::fclose(file);
    }
    return path;
}

// The folder inputFile writes into, for harnesses whose reader wants a folder.
inline std::string inputFolder()
{
    static const uint8_t none = 0;
    const std::string path = inputFile(&none, 0, ".folder-probe");
    std::remove(path.c_str());
    return path.substr(0, path.rfind('/'));
}

#ifdef QT_CORE_LIB
// One application object of type App for the whole run, offscreen when it has a GUI; true when
// this call made it.
template <typename App> bool application(bool offscreen)
{
    if (QCoreApplication::instance())
        return false;
    if (offscreen)
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "fuzz";
    static char *argv[] = {name, nullptr};
    new App(argc, argv);
    return true;
}

// One offscreen GUI application for the whole run; readers that draw or use fonts need it.
inline void guiApplication()
{
    application<QGuiApplication>(true);
}

inline void coreApplication()
{
    application<QCoreApplication>(false);
}

#ifdef QT_WIDGETS_LIB
// The same with widgets, for readers that build dialogs or scenes; true when this call made it.
inline bool widgetApplication()
{
    return application<QApplication>(true);
}
#endif

inline QString inputPath(const uint8_t *data, size_t size, const char *suffix = "")
{
    return QString::fromStdString(inputFile(data, size, suffix));
}
#endif

} // namespace fuzz

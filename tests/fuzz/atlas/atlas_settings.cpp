// The settings file: read as the program's options read it, then every value.
#include "FuzzSupport.h"
#include "core/AppOptions.h"
#include "core/Settings.h"
#include "core/StoredTextScrambler.h"
#include "imagelib/PictureLimit.h"

// One file is read twice by separate readers, first by the options and then as plain settings
// whose values are each converted to text.
extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::coreApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString path = fuzz::inputPath(data, size, ".conf");
    Settings::setSettingsFilePath(path);
    {
        AppOptions options;
        options.saveOnExit = false;
        options.load(true);
    }
    // The limit is set by a static call and outlasts the input, so every input leaves it at the
    // same value.
    PictureLimit::setMaxSide(0);
    Settings settings(path, QSettings::IniFormat, QString());
    const QMap<QString, QVariant> values = settings.allValues();
    for (auto it = values.begin(); it != values.end(); ++it)
        it.value().toString();
    scramblerKey();
    return 0;
}

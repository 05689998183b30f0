// A downloaded edition's catalogue ("zr1_<id>.xml" in the staged "Ressourcen" folder), checked
// before it replaces the installed one at the end of an update.
#include "FuzzSupport.h"
#include "products/ArchiveJobs.h"

#include <QDir>
#include <QFile>
#include <QString>

namespace {
const QString ListName = QStringLiteral("zr1_500005.xml");
} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::coreApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString staged = QString::fromStdString(fuzz::inputFolder()) + "/Ressourcen";
    QDir().mkpath(staged);
    QFile list(staged + "/" + ListName);
    if (!list.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 0;
    list.write(reinterpret_cast<const char *>(data), qint64(size));
    list.close();
    dropUnreadableStartFiles(staged, ListName);
    QFile::remove(list.fileName());
    return 0;
}

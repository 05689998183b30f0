// A text file dropped into a note: its bytes up to the first zero go in as UTF-8 or Latin-1 text.
#include "FuzzSupport.h"

#include "annotation/NoteTextWidgets.h"

#include <QUrl>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::widgetApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    MTextEdit edit;
    edit.insertTextFile(QUrl::fromLocalFile(fuzz::inputPath(data, size, ".txt")));
    const QString text = edit.toPlainText();
    fuzz::touch(text.constData(), size_t(text.size()) * sizeof(QChar));
    return 0;
}

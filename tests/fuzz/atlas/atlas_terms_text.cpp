// The terms of use the options page shows, read as UTF-8 into its plain-text field.
#include "FuzzSupport.h"

#include "products/ZROptionen.h"

#include <QBuffer>
#include <QPlainTextEdit>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::widgetApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QByteArray bytes(reinterpret_cast<const char *>(data), int(size));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly | QIODevice::Text);
    QPlainTextEdit field;
    field.setPlainText(ZROptionen::readTermsText(&buffer));
    const QString text = field.toPlainText();
    fuzz::touch(text.constData(), size_t(text.size()) * sizeof(QChar));
    return 0;
}

// The reader of a map catalogue file as the catalogue sees it: it parses in its own worker
// thread, reports the end with a result code and hands over the tables in the GUI thread.
// The catalogue parser registers how to make one, so the catalogue needs none of its headers.
#pragma once

#include <functional>
#include <memory>

class QByteArray;
class QObject;
struct CatalogueContext;
struct ParsedCatalogue;

class CatalogueReader
{
public:
    using Factory = CatalogueReader *(*)();

    virtual ~CatalogueReader() = default;

    // Set in the GUI thread before the bytes are handed over.
    virtual void setContext(const CatalogueContext &context) = 0;
    virtual void readCatalogue(const QByteArray &bytes) = 0;
    // The tables of the last complete read; null after a failure. GUI thread, after the end.
    virtual std::unique_ptr<ParsedCatalogue> takeResult() = 0;
    // Calls onEnd in receiver's thread with each result code the reader reports.
    virtual void whenFinished(QObject *receiver, std::function<void(int)> onEnd) = 0;
    // False once the worker thread was stopped; the reader then takes no more work.
    virtual bool readerRunning() const = 0;
    virtual void stopReader() = 0;

    static void setFactory(Factory factory);
    // A new reader, or null when no reader registered.
    static CatalogueReader *create();
};

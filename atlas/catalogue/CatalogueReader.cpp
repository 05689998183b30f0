/*
 * Keeps one factory pointer for the whole program; create returns null until one is set.
 */
#include "catalogue/CatalogueReader.h"

namespace {
CatalogueReader::Factory readerFactory = nullptr;
} // namespace

void CatalogueReader::setFactory(Factory factory)
{
    readerFactory = factory;
}

CatalogueReader *CatalogueReader::create()
{
    return readerFactory ? readerFactory() : nullptr;
}

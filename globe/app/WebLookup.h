// Web pages of a clicked town: the address by link mode, and opening it in the browser.
#pragma once

#include <QByteArray>

struct CG3D_Town;

// The town's name as the look-up uses it: the label without its class symbol, up to the
// first "(", trimmed of blanks and tabs.
QByteArray WebLookupName(const CG3D_Town &town);

// The encoded address for a link mode (ELinkMode); empty for a mode without one. The
// hosts are settings (SServerSettings).
QByteArray WebLookupAddress(int linkMode, bool english, const CG3D_Town &town);

// Opens an http or https address with the desktop's browser; false for an empty or other
// address, or when the desktop cannot open it.
bool OpenWebAddress(const QByteArray &address);

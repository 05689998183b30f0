/*
 * Turns a click on a town label into a web page shown by the desktop's browser. OpenWebLookup
 * finds the town under the mouse, WebLookupAddress builds the address from the interface's link
 * mode and the host settings, and OpenWebAddress checks it before handing it on.
 * SlotSetInteractions stores the mode that the next click will use.
 */
#include "app/WebLookup.h"

#include "engine/CG3D_TownEngine.h"
#include "server/ServerSettings.h"
#include "util/AppTypes.h"
#include "util/HexCodes.h"
#include "util/StringUtil.h"
#include "util/TextTable.h"

#include <QDesktopServices>
#include <QUrl>

#include <cstring>
#include <sstream>

namespace {

// A setting that names its own scheme is kept as it stands; a bare host gets https in front.
QByteArray site(const std::string &host)
{
    const QByteArray text = QByteArray::fromStdString(host);
    return text.contains("://") ? text : "https://" + text;
}

} // namespace

QByteArray WebLookupName(const CG3D_Town &town)
{
    // strnlen stops at the array's size, so a label that fills it without a closing zero is not
    // read past its end. A label of one byte is only the symbol and gives an empty name.
    const size_t length = strnlen(town.mLabel, CG3D_Town::kLabelSize);
    // The first byte is the town's class symbol.
    const std::string label = length > 1 ? std::string(town.mLabel + 1, length - 1) : "";
    std::string name = TextBeforeBracket(label);
    const size_t bracket = name.find('(');
    if (bracket != std::string::npos)
        name.resize(bracket);
    // The cut leaves the blank before the bracket: "Halle (Saale)" becomes "Halle " and only here
    // "Halle".
    return QByteArray::fromStdString(TrimChars(name, " \t"));
}

QByteArray WebLookupAddress(int linkMode, bool english, const CG3D_Town &town)
{
    const SServerSettings &hosts = ServerSettings();
    const std::string name = WebLookupName(town).toStdString();
    switch (linkMode) {
    case ELINK_LEXICON:
        return site(english ? hosts.mLexiconHostEn : hosts.mLexiconHostDe) + "/wiki/"
            + QByteArray::fromStdString(UrlEncode(name.c_str()));
    case ELINK_SEARCHENGINE:
        return site(english ? hosts.mSearchHostEn : hosts.mSearchHostDe)
            + "/search?hl=de&q=" + QByteArray::fromStdString(UrlEncode(name.c_str()));
    case ELINK_MAP: {
        std::ostringstream position;
        // The stream writes six significant digits by default, so 13.404954 goes out as 13.405.
        position << double(town.mLatitude) << "," << double(town.mLongitude);
        return site(hosts.mMapServiceHost) + "/maps?f=q&source=s_q&hl=de&geocode=&ll="
            + QByteArray::fromStdString(position.str()) + "&z=14";
    }
    case ELINK_WEATHER:
        return site(hosts.mWeatherHost) + "/wetter/"
            + QByteArray::fromStdString(UrlEncodeSpaces(name.c_str(), "-"));
    case ELINK_CHANGETOWN:
        // This page is found by the town's id, so the label plays no part.
        return site(hosts.mTownPageHost)
            + "/cgi-bin/towns/findtown10?id=" + QByteArray::number(town.mId);
    default: return QByteArray();
    }
}

bool OpenWebAddress(const QByteArray &address)
{
    if (address.isEmpty())
        return false;
    // Strict: the percent-encoded bytes of the name reach the browser unchanged.
    const QUrl url = QUrl::fromEncoded(address, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    // A host setting may bring any scheme of its own, so this check keeps everything but http and
    // https from the desktop.
    if (!url.isValid() || url.host().isEmpty() || (scheme != "http" && scheme != "https"))
        return false;
    return QDesktopServices::openUrl(url);
}

// The main widget's part: a click on a town label opens its page.

#include "app/CQGL_VeltmarZedore.h"
#include "engine/CG3D_Engine.h"
#include "glui/CQGL_TPX_Interface.h"

bool CQGL_VeltmarZedore::OpenWebLookup()
{
    if (!mEngine || !mInterface || !mEngine->GetEngineFlag(EG3D_FLAG_INTERACTIONS))
        return false;
    CG3D_Town *town = nullptr;
    // False leaves mHandled as it was, so only a click that hit a town counts as taken.
    if (!mEngine->FindTownAtWindow(mMouseX, mMouseY, &town) || !town)
        return false;
    // A mode without an address, or an address the desktop cannot open, still takes the click.
    OpenWebAddress(WebLookupAddress(mInterface->mLinkMode, mLanguage == ELANGUAGE_ENGLISH, *town));
    mHandled = true;
    mInterface->LeftMouseButtonUp(0, 0);
    return true;
}

void CQGL_VeltmarZedore::SlotSetInteractions(ELinkMode mode)
{
    if (mInterface)
        mInterface->mLinkMode = mode;
}

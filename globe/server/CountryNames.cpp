#include "server/CountryNames.h"

#include <QString>

#include <map>
#include <utility>

namespace {

// Country codes of the town records with their German names (UTF-8 here, Latin-1 when
// looked up). A code listed twice keeps its first name.
const std::pair<const char *, const char *> kCountries[] = {{"AA", "Aruba"},
    {"AC", "Antigua und Barbuda"}, {"AD", "Andorra"}, {"AF", "Afghanistan"}, {"AG", "Algerien"},
    {"AJ", "Aserbaidschan"}, {"AL", "Albanien"}, {"AM", "Armenien"}, {"AN", "Andorra"},
    {"AO", "Angola"}, {"AQ", "Amerikanisch-Samoa"}, {"AR", "Argentinien"}, {"AS", "Australien"},
    {"AU", "Österreich"}, {"AV", "Anguilla"}, {"AY", "Antarktis"}, {"BA", "Bahrain"},
    {"BB", "Barbados"}, {"BC", "Botsuana"}, {"BD", "Bermuda"}, {"BE", "Belgien"}, {"BF", "Bahamas"},
    {"BG", "Bangladesch"}, {"BH", "Belize"}, {"BK", "Bosnien und Herzegowina"}, {"BL", "Bolivien"},
    {"BM", "Myanmar"}, {"BN", "Benin"}, {"BO", "Weißrussland"}, {"BP", "Salomonen"},
    {"BQ", "Navassa"}, {"BR", "Brasilien"}, {"BT", "Bhutan"}, {"BU", "Bulgarien"}, {"BX", "Brunei"},
    {"BY", "Burundi"}, {"CA", "Kanada"}, {"CB", "Kambodscha"}, {"CC", "Curaçao"}, {"CD", "Tschad"},
    {"CE", "Sri Lanka"}, {"CF", "Kongo"}, {"CG", "Demokratische Republik Kongo"}, {"CH", "China"},
    {"CI", "Chile"}, {"CJ", "Kaimaninseln"}, {"CK", "Kokosinseln"}, {"CL", "Karolinen"},
    {"CM", "Kamerun"}, {"CN", "Komoren"}, {"CO", "Kolumbien"}, {"CQ", "Nördliche Marianen"},
    {"CR", "Korallenmeerinseln"}, {"CS", "Costa Rica"}, {"CT", "Zentralafrikanische Republik"},
    {"CU", "Kuba"}, {"CV", "Kap Verde"}, {"CW", "Cookinseln"}, {"CY", "Zypern"},
    {"CZ", "Tschechien"}, {"DA", "Dänemark"}, {"DJ", "Dschibuti"}, {"DO", "Dominica"},
    {"DQ", "Jarvisinsel"}, {"DR", "Dominikanische Republik"}, {"EC", "Ecuador"}, {"EG", "Ägypten"},
    {"EI", "Irland"}, {"EK", "Äquatorialguinea"}, {"EL", "Griechenland"}, {"EN", "Estland"},
    {"ER", "Eritrea"}, {"ES", "El Salvador"}, {"ET", "Äthiopien"}, {"EU", "Europa-Insel"},
    {"FG", "Französisch-Guayana"}, {"FI", "Finnland"}, {"FJ", "Fidschi"}, {"FK", "Falklandinseln"},
    {"FM", "Mikronesien"}, {"FO", "Färöer"}, {"FP", "Französisch-Polynesien"},
    {"FS", "Französische Süd- und Antarktisgebiete"}, {"FQ", "Bakerinsel"}, {"FR", "Frankreich"},
    {"GA", "Gambia"}, {"GB", "Gabun"}, {"GG", "Georgien"}, {"GH", "Ghana"}, {"GI", "Gibraltar"},
    {"GJ", "Grenada"}, {"GK", "Guernsey"}, {"GL", "Grönland"}, {"GM", "Deutschland"},
    {"GO", "Glorieuses"}, {"GP", "Guadeloupe"}, {"GQ", "Guam"}, {"GR", "Griechenland"},
    {"GT", "Guatemala"}, {"GV", "Guinea"}, {"GY", "Guyana"}, {"GZ", "Gazastreifen"},
    {"HA", "Haiti"}, {"HE", "St. Helena"}, {"HK", "Hongkong"}, {"HO", "Honduras"},
    {"HR", "Kroatien"}, {"HU", "Ungarn"}, {"IC", "Island"}, {"ID", "Indonesien"},
    {"IM", "Isle of Man"}, {"IN", "Indien"}, {"IP", "Clipperton-Insel"}, {"IR", "Iran"},
    {"IS", "Israel"}, {"IT", "Italien"}, {"IV", "Elfenbeinküste"}, {"IZ", "Irak"}, {"JA", "Japan"},
    {"JE", "Jersey"}, {"JM", "Jamaika"}, {"JN", "Jan Mayen"}, {"JO", "Jordanien"},
    {"JQ", "Johnston-Atoll"}, {"JU", "Juan de Nova"}, {"KE", "Kenia"}, {"KG", "Kirgisistan"},
    {"KN", "Nordkorea"}, {"KR", "Kiribati"}, {"KS", "Südkorea"}, {"KT", "Weihnachtsinsel"},
    {"KU", "Kuwait"}, {"KZ", "Kasachstan"}, {"LA", "Laos"}, {"LE", "Libanon"}, {"LG", "Lettland"},
    {"LH", "Litauen"}, {"LI", "Liberia"}, {"LO", "Slowakei"}, {"LQ", "Palmyra-Atoll"},
    {"LS", "Liechtenstein"}, {"LT", "Lesotho"}, {"LU", "Luxemburg"}, {"LY", "Libyen"},
    {"MA", "Madagaskar"}, {"MB", "Martinique"}, {"MC", "Macao"}, {"MD", "Moldawien"},
    {"MF", "Mayotte"}, {"MG", "Mongolei"}, {"MH", "Montserrat"}, {"MI", "Malawi"},
    {"MK", "Mazedonien"}, {"ML", "Mali"}, {"MM", "Myanmar"}, {"MN", "Monaco"}, {"MO", "Marokko"},
    {"MP", "Mauritius"}, {"MQ", "Midwayinseln"}, {"MR", "Mauretanien"}, {"MT", "Malta"},
    {"MU", "Oman"}, {"MV", "Malediven"}, {"MW", "Montenegro"}, {"MX", "Mexiko"}, {"MY", "Malaysia"},
    {"MZ", "Mosambik"}, {"NC", "Neukaledonien"}, {"NE", "Niue"}, {"NF", "Norfolkinsel"},
    {"NG", "Niger"}, {"NH", "Vanuatu"}, {"NI", "Nigeria"}, {"NL", "Niederlande"},
    {"NO", "Norwegen"}, {"NP", "Nepal"}, {"NR", "Nauru"}, {"NS", "Suriname"},
    {"NT", "Niederländische Antillen"}, {"NU", "Nicaragua"}, {"NZ", "Neuseeland"},
    {"PA", "Paraguay"}, {"PC", "Pitcairninseln"}, {"PE", "Peru"}, {"PF", "Paracel-Inseln"},
    {"PG", "Spratly-Inseln"}, {"PK", "Pakistan"}, {"PL", "Polen"}, {"PM", "Panama"},
    {"PO", "Portugal"}, {"PP", "Papua-Neuguinea"}, {"PS", "Palau"}, {"PT", "Portugiesisch-Timor"},
    {"PU", "Guinea-Bissau"}, {"QA", "Katar"}, {"RE", "Réunion"}, {"RM", "Marshallinseln"},
    {"RO", "Rumänien"}, {"RP", "Philippinen"}, {"RQ", "Puerto Rico"}, {"RS", "Russland"},
    {"RW", "Ruanda"}, {"SA", "Saudi-Arabien"}, {"SB", "St. Pierre und Miquelon"},
    {"SC", "St. Kitts und Nevis"}, {"SE", "Seychellen"}, {"SF", "Südafrika"}, {"SG", "Senegal"},
    {"SH", "St. Helena"}, {"SI", "Slowenien"}, {"SK", "Slowakei"}, {"SL", "Sierra Leone"},
    {"SM", "San Marino"}, {"SN", "Singapur"}, {"SO", "Somalia"}, {"SP", "Spanien"},
    {"SR", "Serbien"}, {"YI", "Serbien und Montenegro"}, {"ME", "Montenegro"}, {"KO", "Kosovo"},
    {"ST", "St. Lucia"}, {"SU", "Sudan"}, {"SS", "Südsudan"}, {"SV", "Svalbard"},
    {"SW", "Schweden"}, {"SY", "Syrien"}, {"SX", "Südgeorgien und die Südlichen Sandwichinseln"},
    {"SZ", "Schweiz"}, {"TC", "Vereinigte Arabische Emirate"}, {"TD", "Trinidad und Tobago"},
    {"TE", "Tromelin"}, {"TH", "Thailand"}, {"TI", "Tadschikistan"},
    {"TK", "Turks- und Caicosinseln"}, {"TL", "Tokelau"}, {"TN", "Tonga"}, {"TO", "Togo"},
    {"TP", "São Tomé und Príncipe"}, {"TS", "Tunesien"}, {"TT", "Ost-Timor"}, {"TU", "Türkei"},
    {"TV", "Tuvalu"}, {"TW", "Taiwan"}, {"TX", "Turkmenistan"}, {"TZ", "Tansania"},
    {"UG", "Uganda"}, {"UK", "Großbritannien"}, {"UP", "Ukraine"}, {"US", "USA"},
    {"UV", "Burkina Faso"}, {"UY", "Uruguay"}, {"UZ", "Usbekistan"},
    {"VC", "St. Vincent und die Grenadinen"}, {"VE", "Venezuela"},
    {"VI", "Britische Jungferninseln"}, {"VM", "Vietnam"}, {"VQ", "Amerikanische Jungferninseln"},
    {"WA", "Namibia"}, {"WE", "Westjordanland"}, {"WI", "Sahara"}, {"WF", "Wallis und Futuna"},
    {"WQ", "Wake"}, {"WS", "Samoa"}, {"WZ", "Swasiland"}, {"XC", "Golanhöhen"},
    {"XD", "Neutrale Zone der UN"}, {"YM", "Jemen"}, {"ZA", "Sambia"}, {"ZI", "Simbabwe"}};

// Hands out a reference to the one map, which lives until the program ends, so a lookup copies
// nothing but the name it returns. New countries go into the table above; its order does not
// matter, since the map sorts by code.
const std::map<std::string, std::string> &countryMap()
{
    // A static local is initialised once, when control first reaches it, and C++ makes other
    // threads wait until that is done. The map is const afterwards, so lookups from several
    // threads need no lock.
    static const std::map<std::string, std::string> map = [] {
        std::map<std::string, std::string> m;
        // emplace leaves a key that is already there alone, which is why the first name wins;
        // assigning through operator[] would let the last one win. Different codes may share a
        // name, as AD and AN do with Andorra, so a name does not lead back to a single code. The
        // conversion makes one byte of each umlaut: "Österreich" has 11 bytes in UTF-8 and 10 in
        // the map. Names added to the table must keep to characters that Latin-1 has, because
        // toLatin1 cannot represent others.
        for (const auto &entry : kCountries)
            m.emplace(entry.first, QString::fromUtf8(entry.second).toLatin1().toStdString());
        return m;
    }();
    return map;
}

} // namespace

std::string GetCountryName(const char *code)
{
    static const std::string unknown = "???";
    // The order of the tests matters: the second character is read after the first has proved not
    // to be the terminator, so an empty string is not read past its end. Null, empty and
    // one-character codes leave here without building the map.
    if (!code || !code[0] || !code[1])
        return unknown;
    const auto &map = countryMap();
    // The explicit length lets the code sit in a fixed field of a record without a terminator
    // behind it. Both characters are known to be nonzero at this point.
    const auto it = map.find(std::string(code, 2));
    return it == map.end() ? unknown : it->second;
}

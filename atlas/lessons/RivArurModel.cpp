/*
 * Turns one placement into a result: the pixel distance between two map points becomes kilometres,
 * then a grade, then a comment with points added to a running total. The pool of places to ask is
 * held by the XML parser, to which the model passes its queries and removals. Scale and grade unit
 * are read at the moment of grading, so they must be set first; the texts afterwards use the
 * stored distance and grade.
 */
#include "lessons/RivArurModel.h"

#include "catalogue/MapObjectInfo.h"
#include "lessons/RivArurXmlParser.h"

#include <QCoreApplication>

#include <cmath>
#include <cstdlib>

namespace {

// Upper band limits of grades 1 to 5 in grade units; beyond the last one is grade 6.
constexpr float gradeLimits[] = {10.0f, 30.0f, 80.0f, 120.0f, 150.0f};
// Tied to the table above: grading walks worstGrade - 1 = 5 limits, so a new band needs both
// changed, along with the comments and points per grade.
constexpr unsigned int worstGrade = 6;

// Three comments per grade, best grade first; translated when shown, so a language chosen
// while the quiz lives is the one the pupil reads.
const char *const commentSources[] = {
    QT_TRANSLATE_NOOP("RivArurModel", "Sehr genau!"),
    QT_TRANSLATE_NOOP("RivArurModel", "Exakt getroffen!"),
    QT_TRANSLATE_NOOP("RivArurModel", "Volltreffer!"),
    QT_TRANSLATE_NOOP("RivArurModel", "Das war gut!"),
    QT_TRANSLATE_NOOP("RivArurModel", "Schon dicht dran!"),
    QT_TRANSLATE_NOOP("RivArurModel", "Da fehlt nicht mehr viel!"),
    QT_TRANSLATE_NOOP("RivArurModel", "Schon ganz okay."),
    QT_TRANSLATE_NOOP("RivArurModel", "Ganz ordentlich."),
    QT_TRANSLATE_NOOP("RivArurModel", "Das war in Ordnung."),
    QT_TRANSLATE_NOOP("RivArurModel", "Passt noch nicht so recht."),
    QT_TRANSLATE_NOOP("RivArurModel", "Sollte dichter dran sein."),
    QT_TRANSLATE_NOOP("RivArurModel", "Gerade so ausreichend."),
    QT_TRANSLATE_NOOP("RivArurModel", "Da fehlt reichlich Training!"),
    QT_TRANSLATE_NOOP("RivArurModel", "Noch deutlich zu weit weg."),
    QT_TRANSLATE_NOOP("RivArurModel", "Das reicht noch lange nicht."),
    QT_TRANSLATE_NOOP("RivArurModel", "Viel zu weit entfernt!"),
    QT_TRANSLATE_NOOP("RivArurModel", "Absolut daneben."),
    QT_TRANSLATE_NOOP("RivArurModel", "Komplett falsche Richtung."),
};

QString modelText(const char *text)
{
    return QCoreApplication::translate("RivArurModel", text);
}

} // namespace

RivArurModel::RivArurModel()
    : parser(std::make_unique<RivArurXmlParser>())
{
    for (const char *comment : commentSources)
        m_comments << QString::fromUtf8(comment);
}

// Defined here because the unique_ptr needs the complete parser type, which the header only
// forward declares.
RivArurModel::~RivArurModel() = default;

bool RivArurModel::load(const QString &fileName, int imageWidth, int imageHeight)
{
    m_loaded = false;
    // An empty name returns before the parser is touched, so an earlier pool stays although the
    // model no longer counts as loaded.
    if (fileName.isEmpty() || !parser)
        return false;
    parser->setTargetSize(imageWidth, imageHeight);
    // The model outlives the map: what is left of an earlier file's places belongs to another
    // lesson or map and must not be asked here.
    const bool read = parser->load(fileName, QStringLiteral("rivarur"));
    if (!read)
        parser->forget();
    m_loaded = true;
    return read;
}

int RivArurModel::count() const
{
    return parser->keywordCount();
}

MapObjectInfo RivArurModel::nextQuestion(int index) const
{
    return parser->keywordAt(index);
}

void RivArurModel::removeAt(int index)
{
    if (index < 0 || index >= parser->keywordCount())
        return;
    parser->removeKeywordAt(index);
}

QString RivArurModel::version() const
{
    return parser->header().version;
}

QSizeF RivArurModel::imageSize() const
{
    const LessonHeader &h = parser->header();
    return QSizeF(h.imgwidth, h.imgheight);
}

QStringList RivArurModel::layers() const
{
    return parser->layers();
}

void RivArurModel::setScale(float scale, float gradeUnit)
{
    m_scale = scale;
    m_gradeUnit = gradeUnit;
}

void RivArurModel::setFlagDistance(double x1, double y1, double x2, double y2)
{
    const double dx = x2 - x1;
    const double dy = y2 - y1;
    // At 2000 m per pixel, points 300 and 400 pixels apart in x and y give 500 * 2000 / 1000 =
    // 1000 km.
    gradeDistance(float(std::sqrt(dx * dx + dy * dy) * double(m_scale) / 1000.0));
}

void RivArurModel::gradeDistance(float km)
{
    m_lastDistanceKm = km;
    if (std::isnan(km))
        return;
    const float u = m_gradeUnit;
    for (unsigned int g = 0; g < worstGrade - 1; ++g) {
        // With a grade unit of 2 the limits are 20, 60, 160, 240 and 300 km, so 60 km still earns
        // grade 2 and 301 km falls through to 6.
        if (km <= gradeLimits[g] * u) {
            m_grade = g + 1;
            return;
        }
    }
    if (km > gradeLimits[worstGrade - 2] * u)
        m_grade = worstGrade;
}

QString RivArurModel::commentText()
{
    const int r = std::rand() % 3;
    // Grade 3 with r = 1 gives index 7, "Ganz ordentlich."; grade 0, before anything was graded,
    // shares the last three comments with grade 6.
    const int index = (m_grade >= 1 && m_grade <= 5) ? int(3 * (m_grade - 1)) + r : 15 + r;
    m_totalPoints += pointsOfGrade(m_grade);
    return modelText(commentSources[index]) + pointsText(m_grade);
}

QString RivArurModel::deviationText() const
{
    return modelText("Abweichung: %1 km").arg(QString::asprintf("%.1f", double(m_lastDistanceKm)));
}

void RivArurModel::reset()
{
    // Pool, scale and last grade stay as they are.
    m_totalPoints = 0;
    m_lastQuestionTaken = false;
}

int RivArurModel::pointsOfGrade(unsigned int grade)
{
    // The range check comes before the subtraction, which is unsigned and would wrap for grades
    // above 6.
    return grade >= 1 && grade <= 5 ? int(6 - grade) : 0;
}

QString RivArurModel::pointsText(unsigned int grade)
{
    // Each text begins with a space because it is joined directly to the comment, and its number
    // must match pointsOfGrade().
    switch (grade) {
    case 1: return modelText(" 5 Punkte!");
    case 2: return modelText(" 4 Punkte");
    case 3: return modelText(" Gute 3 Punkte!");
    case 4: return modelText(" Nur 2 Punkte!");
    case 5: return modelText(" 1 Punkt.");
    default: return modelText(" Keinen Punkt.");
    }
}

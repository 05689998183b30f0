// The scoring behind the RivArur quiz ("Wo liegt …?"): how far the pupil's target lies from the
// true place, the grade 1 (best) to 6 for that distance in units of the map's grade unit, the
// points per grade and the comment shown with them. No user interface, no timers: the quiz
// controller owns one model for its whole life.
#pragma once

#include <QSizeF>
#include <QString>
#include <QStringList>

#include <memory>

class RivArurXmlParser;
struct MapObjectInfo;

class RivArurModel
{
public:
    RivArurModel();
    ~RivArurModel();
    RivArurModel(const RivArurModel &) = delete;
    RivArurModel &operator=(const RivArurModel &) = delete;

    // Reads the quiz file (root "rivarur") with positions scaled to the map image size. A file
    // that is read replaces the pool of places; a missing or broken one empties it.
    // Afterwards the model counts as loaded unless the file name was empty. True when the
    // file was read.
    bool load(const QString &fileName, int imageWidth, int imageHeight);
    int count() const;
    // A copy of the place at index (name order); a default record out of range.
    MapObjectInfo nextQuestion(int index) const;
    // Takes the place at index out of the pool; nothing past the end.
    void removeAt(int index);
    QString version() const;
    // The file's "imgwidth" and "imgheight", -1 when it has none.
    QSizeF imageSize() const;
    QStringList layers() const;

    // Scale in metres per map image pixel, grade unit in km.
    void setScale(float scale, float gradeUnit);
    float scale() const { return m_scale; }
    float gradeUnit() const { return m_gradeUnit; }

    // Distance between two map image points in km, then graded.
    void setFlagDistance(double x1, double y1, double x2, double y2);
    // Band limits belong to the better grade; a distance that is not a number keeps the grade.
    void gradeDistance(float km);
    // One of the grade's three comments (rand() % 3, never seeded: the quiz's order of questions
    // depends on the same generator) with the points text, both in the interface language; adds
    // the grade's points. Called once per evaluated placement.
    QString commentText();
    // "Abweichung: " and the last distance with one decimal and " km", translated.
    QString deviationText() const;
    void reset();

    bool isLoaded() const { return m_loaded; }
    float lastDistanceKm() const { return m_lastDistanceKm; }
    unsigned int grade() const { return m_grade; }
    int totalPoints() const { return m_totalPoints; }
    bool lastQuestionTaken() const { return m_lastQuestionTaken; }
    void setLastQuestionTaken(bool taken) { m_lastQuestionTaken = taken; }
    // The eighteen comments as written, before translation.
    const QStringList &comments() const { return m_comments; }

    // Points of a grade (5 for grade 1 down to 0 for grade 6; 0 for anything else) and the
    // translated text appended to the comment.
    static int pointsOfGrade(unsigned int grade);
    static QString pointsText(unsigned int grade);

private:
    bool m_loaded = false;
    std::unique_ptr<RivArurXmlParser> parser;
    QStringList m_comments;
    float m_lastDistanceKm = 0.0f;
    unsigned int m_grade = 0;
    int m_totalPoints = 0;
    bool m_lastQuestionTaken = false;
    float m_scale = 1.0f;
    float m_gradeUnit = 1.0f;
};

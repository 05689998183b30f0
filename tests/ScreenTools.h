// Screen shots and how two of them differ: tests wait on what the screen shows (a change, a
// screen that has stopped changing) rather than for fixed times. The whole-program tests see
// the program only this way.
#pragma once

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QColor>
#include <QComboBox>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPoint>
#include <QProcess>
#include <QPushButton>
#include <QRect>
#include <QRegularExpression>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionFrame>
#include <QTest>
#include <QTextCursor>
#include <QTextEdit>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>

namespace screentest {

// Contrast ratio of two opaque colours by relative luminance, as the accessibility guidelines
// define it: 1 (the same) to 21 (black on white).
inline double contrast(const QColor &a, const QColor &b)
{
    const auto luminance = [](const QColor &c) {
        const auto channel = [](double v) {
            return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF())
            + 0.0722 * channel(c.blueF());
    };
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Whether a push button's text (with its icon) fits the contents rectangle that its style,
// style sheet included, leaves inside the frame and padding; otherwise "name "text": need in
// room" for the failure message.
inline QString clippedButtonText(const QPushButton *b, const QString &text, const QString &name)
{
    QStyleOptionButton option;
    option.initFrom(b);
    option.text = b->text();
    option.icon = b->icon();
    option.iconSize = b->iconSize();
    if (b->isFlat())
        option.features |= QStyleOptionButton::Flat;
    const QRect room = b->style()->subElementRect(QStyle::SE_PushButtonContents, &option, b);
    const QFontMetrics metrics(b->font());
    int width = metrics.horizontalAdvance(text);
    if (!b->icon().isNull())
        width += b->iconSize().width() + 4;
    if (width <= room.width() && metrics.height() <= room.height())
        return QString();
    return QStringLiteral("%1 \"%2\": text %3 x %4 in %5 x %6")
        .arg(name, text)
        .arg(width)
        .arg(metrics.height())
        .arg(room.width())
        .arg(room.height());
}

// Whether an empty line edit shows its whole placeholder: the room the edit leaves its text
// (its style sheet's border and padding, its text margins and two pixels on either side), as
// it elides the placeholder. Otherwise ""hint": need in room" for the failure message.
inline QString clippedPlaceholder(const QLineEdit *e)
{
    QStyleOptionFrame panel;
    panel.initFrom(e);
    panel.rect = e->rect();
    panel.lineWidth
        = e->hasFrame() ? e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &panel, e) : 0;
    panel.features = QStyleOptionFrame::None;
    const QMargins margins = e->textMargins();
    const int room = e->style()->subElementRect(QStyle::SE_LineEditContents, &panel, e).width()
        - margins.left() - margins.right() - 2 * 2;
    const QString hint = e->placeholderText();
    const QFontMetrics metrics(e->font());
    if (metrics.elidedText(hint, Qt::ElideRight, room) == hint)
        return QString();
    return QStringLiteral("\"%1\": %2 px in %3 px")
        .arg(hint)
        .arg(metrics.horizontalAdvance(hint))
        .arg(room);
}

// Whether a plain-text label shows its whole text: on one line it fits the contents width;
// word-wrapped, its lines fit the height and no word is wider than the label. Otherwise
// "name "text": need in room" for the failure message.
inline QString clippedLabelText(const QLabel *l, const QString &name)
{
    const QString text = l->text().trimmed();
    const QRect room
        = l->contentsRect().adjusted(l->margin(), l->margin(), -l->margin(), -l->margin());
    const QFontMetrics metrics(l->font());
    int width = metrics.horizontalAdvance(text), height = metrics.height();
    if (l->wordWrap()) {
        width = 0;
        for (const QString &word : text.split(QRegularExpression("[ -]"), Qt::SkipEmptyParts))
            width = std::max(width, metrics.horizontalAdvance(word));
        height = metrics.boundingRect(room, Qt::TextWordWrap | int(l->alignment()), text).height();
    }
    if (width <= room.width() && height <= room.height())
        return QString();
    return QStringLiteral("%1 \"%2\": text %3 x %4 in %5 x %6")
        .arg(name, text)
        .arg(width)
        .arg(height)
        .arg(room.width())
        .arg(room.height());
}

// The colour most pixels of the rectangle have, alpha left out: what a text is drawn on.
inline QColor commonColour(const QImage &image, const QRect &rect)
{
    QHash<QRgb, int> counts;
    const QRect r = rect.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            ++counts[image.pixel(x, y) | 0xff000000u];
    QRgb best = 0;
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > most) {
            most = it.value();
            best = it.key();
        }
    }
    return QColor::fromRgb(best);
}

// How well what is drawn in the area stands out: the contrast of its most common colour (the
// ground) with the pixel that differs from it most (the core of a text's strokes or an icon's
// lines). 1 when the area is all one colour. ink and ground receive the two colours.
inline double renderedContrast(
    const QImage &image, const QRect &area, QColor *ink = nullptr, QColor *ground = nullptr)
{
    const QColor common = commonColour(image, area);
    const QRect r = area.intersected(image.rect());
    QColor most = common;
    double best = 1;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const QColor c = QColor::fromRgb(image.pixel(x, y) | 0xff000000u);
            const double value = contrast(c, common);
            if (value > best) {
                best = value;
                most = c;
            }
        }
    if (ink)
        *ink = most;
    if (ground)
        *ground = common;
    return best;
}

// Reads text and text colour off a program's own kind of widget; false leaves the widget to
// the standard kinds that unreadableTexts knows.
using TextInk = std::function<bool(QWidget *w, QString *text, QColor *ink)>;

// Every shown, enabled text below top whose colour stands below 4.5:1 against what is drawn
// under it, as "name "text": ink on ground (ratio)". The text colour comes from the style
// (the polished palette, or what own reads off the program's widgets), the ground from the
// window's picture.
inline QStringList unreadableTexts(QWidget *top, const TextInk &own = {})
{
    const QImage shot = top->grab().toImage();
    const qreal ratio = shot.devicePixelRatio();
    QStringList found;
    for (QWidget *w : top->findChildren<QWidget *>()) {
        if (!w->isVisibleTo(top) || !w->isEnabled() || w->width() < 4 || w->height() < 4)
            continue;
        QString text;
        QColor ink;
        if (own && own(w, &text, &ink)) {
        } else if (auto *l = qobject_cast<QLabel *>(w)) {
            text = l->text();
            ink = l->palette().color(l->foregroundRole());
        } else if (auto *e = qobject_cast<QLineEdit *>(w)) {
            if (e->text().isEmpty())
                continue;
            text = e->text();
            ink = e->palette().color(QPalette::Text);
        } else if (auto *e = qobject_cast<QPlainTextEdit *>(w)) {
            text = e->toPlainText();
            ink = e->palette().color(QPalette::Text);
        } else if (auto *e = qobject_cast<QTextEdit *>(w)) {
            // Rich text carries its own colour; without one the palette's applies.
            text = e->toPlainText();
            QTextCursor first(e->document());
            first.movePosition(QTextCursor::NextCharacter);
            const QTextCharFormat format = first.charFormat();
            ink = format.hasProperty(QTextFormat::ForegroundBrush)
                ? format.foreground().color()
                : e->palette().color(QPalette::Text);
        } else if (auto *b = qobject_cast<QAbstractButton *>(w)) {
            text = b->text();
            ink = b->palette().color(b->foregroundRole());
        }
        text = text.trimmed();
        if (text.isEmpty() || text.startsWith(QLatin1Char('<')))
            continue;
        const QRect area(w->mapTo(top, QPoint(0, 0)) * ratio, w->size() * ratio);
        const QColor ground = commonColour(shot, area);
        const double value = contrast(ink, ground);
        if (value < 4.5)
            found << QStringLiteral("%1 \"%2\": %3 on %4 (%5:1)")
                         .arg(w->objectName(), text.left(30), ink.name(), ground.name())
                         .arg(value, 0, 'f', 2);
    }
    return found;
}

// A standard dialog as the user sees it: its shown captions, each at 4.5:1 or better against
// the pixels behind it, and its shown text fields, each standing out by a frame (its outer ring
// of pixels against its inside). Buttons keep the style's own look and are not checked.
struct DialogLook
{
    int captions = 0;
    int fields = 0;
    QStringList unreadable;
    QString frameless;
};

inline DialogLook dialogLook(QWidget *dialog)
{
    DialogLook look;
    for (QLabel *l : dialog->findChildren<QLabel *>())
        look.captions += l->isVisibleTo(dialog) && !l->text().isEmpty();
    look.unreadable = unreadableTexts(
        dialog, [](QWidget *w, QString *, QColor *) { return !qobject_cast<QLabel *>(w); });
    const QImage shot = dialog->grab().toImage();
    const qreal ratio = shot.devicePixelRatio();
    for (QLineEdit *e : dialog->findChildren<QLineEdit *>()) {
        // A spin box's field is framed by its box.
        if (!e->isVisibleTo(dialog) || qobject_cast<QAbstractSpinBox *>(e->parent()))
            continue;
        ++look.fields;
        const QRect box(e->mapTo(dialog, QPoint(0, 0)) * ratio, e->size() * ratio);
        const QColor inside = commonColour(shot, box.adjusted(4, 4, -4, -4));
        double ring = 1;
        for (int x = box.left(); x <= box.right(); ++x)
            for (int y : {box.top(), box.top() + 1, box.bottom() - 1, box.bottom()})
                ring = std::max(ring, contrast(QColor(shot.pixel(x, y)), inside));
        if (ring < 1.5)
            look.frameless
                += QStringLiteral("%1 (%2:1) ").arg(e->objectName()).arg(ring, 0, 'f', 2);
    }
    if (qEnvironmentVariableIsSet("SCREEN_TRACE"))
        shot.save(QStringLiteral("/tmp/dialog-%1.png")
                      .arg(QLatin1String(dialog->metaObject()->className())));
    return look;
}

// The highlighted entry of a combo box's open list as the screen shows it: empty when its
// text stands out at 4.5:1 from the highlight, else what was seen. The list is closed again.
inline QString unreadableHighlight(QComboBox *box, int row)
{
    box->showPopup();
    QAbstractItemView *list = box->view();
    if (!QTest::qWaitForWindowExposed(list->window()))
        return QStringLiteral("%1: the list did not open").arg(box->objectName());
    const QModelIndex index = box->model()->index(row, box->modelColumn(), box->rootModelIndex());
    list->setCurrentIndex(index);
    list->viewport()->repaint();
    const QRect item = list->visualRect(index);
    const QImage shot = list->viewport()->grab(item).toImage();
    if (qEnvironmentVariableIsSet("SCREEN_TRACE"))
        list->window()->grab().save(QStringLiteral("/tmp/highlight-%1.png").arg(box->objectName()));
    box->hidePopup();
    QColor ink, ground;
    const double value = renderedContrast(shot, QRect(QPoint(0, 0), shot.size()), &ink, &ground);
    if (value >= 4.5)
        return QString();
    return QStringLiteral("%1 \"%2\" highlighted: %3 on %4 (%5:1)")
        .arg(box->objectName(), box->itemText(row), ink.name(), ground.name())
        .arg(value, 0, 'f', 2);
}

// Every shown button below top whose picture stands out from the ground it is drawn on less
// than 3:1 (an enabled symbol's lines) or, disabled, less than 2:1 (still there, but dimmed),
// read off the window's rendered pixels in the button's box.
inline QStringList faintIcons(QWidget *top, double enabled = 3.0, double disabled = 2.0)
{
    QWidget *window = top->window();
    const QImage shot = window->grab().toImage();
    const qreal ratio = shot.devicePixelRatio();
    QStringList found;
    for (QAbstractButton *b : top->findChildren<QAbstractButton *>()) {
        if (!b->isVisibleTo(window) || b->width() < 4 || b->height() < 4)
            continue;
        const QRect box(b->mapTo(window, QPoint(0, 0)) * ratio, b->size() * ratio);
        QColor ink, ground;
        const double value = renderedContrast(shot, box, &ink, &ground);
        if (value < (b->isEnabled() ? enabled : disabled))
            found << QStringLiteral("%1%2: %3 on %4 (%5:1)")
                         .arg(b->objectName(), b->isEnabled() ? QString() : " (disabled)",
                             ink.name(), ground.name())
                         .arg(value, 0, 'f', 2);
    }
    return found;
}

inline QImage screen()
{
    return QGuiApplication::primaryScreen()->grabWindow(0).toImage();
}

// Two pixels that a viewer tells apart (the sum of the channel differences above 60).
inline bool clearlyDiffers(QRgb p, QRgb q)
{
    return std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q))
        + std::abs(qBlue(p) - qBlue(q))
        > 60;
}

// Mean absolute difference of the grey values in a square around the centre.
inline double greyDifference(const QImage &a, const QImage &b, const QPoint &centre, int half)
{
    double sum = 0;
    int n = 0;
    for (int y = centre.y() - half; y <= centre.y() + half; ++y)
        for (int x = centre.x() - half; x <= centre.x() + half; ++x) {
            sum += std::abs(qGray(a.pixel(x, y)) - qGray(b.pixel(x, y)));
            ++n;
        }
    return n ? sum / n : 0;
}

// Mean absolute colour difference (summed over the channels) in a square around the centre.
inline double colourDifference(const QImage &a, const QImage &b, const QPoint &centre, int half)
{
    double sum = 0;
    int n = 0;
    for (int y = centre.y() - half; y <= centre.y() + half; ++y)
        for (int x = centre.x() - half; x <= centre.x() + half; ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q))
                + std::abs(qBlue(p) - qBlue(q));
            ++n;
        }
    return n ? sum / n : 0;
}

// Pixels of the rectangle (every step-th in both directions) that clearly differ; their centre
// goes to centre when one is asked for ((-1, -1) when none differ).
inline int changedPixels(
    const QImage &a, const QImage &b, const QRect &r, QPoint *centre = nullptr, int step = 1)
{
    qint64 sx = 0, sy = 0;
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); y += step)
        for (int x = r.left(); x <= r.right(); x += step)
            if (clearlyDiffers(a.pixel(x, y), b.pixel(x, y))) {
                sx += x;
                sy += y;
                ++n;
            }
    if (centre)
        *centre = n ? QPoint(int(sx / n), int(sy / n)) : QPoint(-1, -1);
    return n;
}

// The bounding box of the pixels that clearly differ between two shots inside area.
inline QRect changedBox(const QImage &a, const QImage &b, const QRect &area)
{
    QRect box;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (clearlyDiffers(a.pixel(x, y), b.pixel(x, y)))
                box |= QRect(x, y, 1, 1);
    return box;
}

// Where the picture lies in the area of the shot: the top-left of the first place at which no
// pixel of it clearly differs from the shot's (up to one in fifty, for smoothed edges), or
// (-1, -1) when it is not there.
inline QPoint findPicture(const QImage &shot, const QRect &area, const QImage &picture)
{
    const QImage p = picture.convertToFormat(QImage::Format_RGB32);
    const QRect within = area.intersected(shot.rect());
    const int allowed = p.width() * p.height() / 50;
    for (int y = within.top(); y + p.height() - 1 <= within.bottom(); ++y)
        for (int x = within.left(); x + p.width() - 1 <= within.right(); ++x) {
            int differing = 0;
            for (int py = 0; py < p.height() && differing <= allowed; ++py)
                for (int px = 0; px < p.width() && differing <= allowed; ++px)
                    differing += clearlyDiffers(shot.pixel(x + px, y + py), p.pixel(px, py));
            if (differing <= allowed)
                return QPoint(x, y);
        }
    return QPoint(-1, -1);
}

// Waits until the area has stopped changing: no pixel in it clearly differs between shots taken
// interval ms apart (or no more than tolerance pixels). The interval only spaces the shots; how
// long the program takes to settle is waited for, up to timeout. Returns the last shot, still or
// not: what follows checks what it needs.
inline QImage waitForStill(
    const QRect &area, int timeout = 30000, int interval = 300, int tolerance = 0)
{
    QImage last = screen();
    QElapsedTimer since;
    since.start();
    (void)QTest::qWaitFor(
        [&] {
            if (since.elapsed() < interval)
                return false;
            const QImage now = screen();
            since.restart();
            const int changed = changedPixels(last, now, area);
            if (qEnvironmentVariableIsSet("SCREEN_TRACE"))
                qDebug("waitForStill: %d pixels changed in %dx%d", changed, area.width(),
                    area.height());
            const bool still = changed <= tolerance;
            last = now;
            return still;
        },
        timeout);
    return last;
}

// The screen once it has stopped changing (up to timeout ms, then as it is, as an animated
// view never stops), for pictures that tests save.
inline QImage settledScreen(int timeout = 2000)
{
    return waitForStill(QGuiApplication::primaryScreen()->geometry(), timeout);
}

// Waits until the measure of the screen (a shot in, a number out) exceeds threshold; returns
// the last value measured.
template <typename Measure> double waitForAbove(Measure measure, double threshold, int timeout)
{
    double value = 0;
    (void)QTest::qWaitFor(
        [&] {
            value = measure(screen());
            return value > threshold;
        },
        timeout);
    return value;
}

// Starts an X server of the given screen size (for one row of a test run at several sizes);
// returns its display name, empty on failure.
inline QString startXServer(QProcess &xserver, const QSize &size)
{
    xserver.start(QStringLiteral("Xvfb"),
        {"-displayfd", "1", "-nolisten", "tcp", "-noreset", "-screen", "0",
            QStringLiteral("%1x%2x24").arg(size.width()).arg(size.height())});
    if (!xserver.waitForStarted(10000))
        return QString();
    QByteArray line;
    while (!line.contains('\n') && xserver.waitForReadyRead(20000))
        line += xserver.readAllStandardOutput();
    bool ok = false;
    const int number = line.trimmed().toInt(&ok);
    return ok ? QStringLiteral(":%1").arg(number) : QString();
}

// The rows of a first-screen test: the common screen sizes, each at display scales 1, 1.25
// and 1.5 (columns "screen" and "scale").
inline void addScreenSizeRows()
{
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<QString>("scale");
    for (const QSize &size : {QSize(1920, 1080), QSize(1366, 768)})
        for (const char *factor : {"1", "1.25", "1.5"})
            QTest::addRow("%dx%d at %s", size.width(), size.height(), factor)
                << size << QString::fromLatin1(factor);
}

} // namespace screentest

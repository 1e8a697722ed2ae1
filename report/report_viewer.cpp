#include "report/report_viewer.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <cmath>

#include "report/page_painter.h"
#include "report/printer_device.h"
#include "report/report_layout.h"
#include "report/report_model.h"
#include "report/text_measurer.h"

namespace report {

ReportViewer::ReportViewer(QWidget* parent) : QAbstractScrollArea(parent) {
    cache_.setMaxCost(256 * 1024);  // kilobytes
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setAutoFillBackground(false);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, pal.color(QPalette::Shadow).lighter(250));
    setPalette(pal);
}

ReportViewer::~ReportViewer() { cancel_ = true; }

void ReportViewer::setReport(Report* report) { report_ = report; }

bool ReportViewer::generate() {
    if (!report_ || generating_) return false;
    generating_ = true;
    cancel_ = false;
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{generating_};
    setStatus(QStringLiteral("Gerando o relatório ..."));
    ReportLayout layout(*report_);
    sinceEvents_.start();
    layout.setProgress([this](const LayoutProgress& progress) {
        if (sinceEvents_.elapsed() >= 50) {
            setStatus(QStringLiteral("Gerando página %1 ...").arg(progress.pages));
            // The window keeps answering (and the cancel button works) during a long layout.
            QApplication::processEvents(QEventLoop::AllEvents, 20);
            sinceEvents_.restart();
        }
        return !cancel_;
    });
    std::shared_ptr<Document> doc = layout.run();
    generating_ = false;
    setDocument(doc);
    if (!doc->complete) {
        setStatus(QStringLiteral("Geração cancelada: %1 páginas").arg(doc->pageCount()));
        return false;
    }
    return true;
}

void ReportViewer::setDocument(std::shared_ptr<const Document> doc) {
    doc_ = std::move(doc);
    cache_.clear();
    hits_.clear();
    hit_ = -1;
    current_ = 0;
    updateScrollBars();
    verticalScrollBar()->setValue(0);
    setCurrent(pageCount() > 0 ? 1 : 0);
    pageStatus();
    viewport()->update();
    emit documentChanged();
}

double ReportViewer::scale() const {
    if (!doc_ || doc_->pageWidth <= 0) return 0;
    const double real = logicalDpiX() / double(micronsPerInch);
    const QSize vs = viewport()->size();
    const double w = std::max(20, vs.width() - 2 * dead_);
    const double h = std::max(20, vs.height() - 2 * dead_);
    switch (zoom_) {
        case ZoomSetting::PageWidth:
            return w / doc_->pageWidth;
        case ZoomSetting::WholePage:
            return std::min(w / doc_->pageWidth, h / doc_->pageHeight);
        case ZoomSetting::Percentage:
            break;
    }
    return real * percent_ / 100.0;
}

int ReportViewer::zoomPercentage() const {
    const double real = logicalDpiX() / double(micronsPerInch);
    return real > 0 ? static_cast<int>(std::lround(scale() / real * 100.0)) : 100;
}

QSize ReportViewer::pageSizePx() const {
    if (!doc_) return {};
    const double s = scale();
    return QSize(std::max(1, int(std::lround(doc_->pageWidth * s))),
                 std::max(1, int(std::lround(doc_->pageHeight * s))));
}

int ReportViewer::stride() const { return pageSizePx().height() + dead_; }

void ReportViewer::updateScrollBars() {
    if (!doc_ || pageCount() == 0) {
        verticalScrollBar()->setRange(0, 0);
        horizontalScrollBar()->setRange(0, 0);
        return;
    }
    const QSize ps = pageSizePx();
    const int totalH = pageCount() * stride() + dead_;
    const int totalW = ps.width() + 2 * dead_;
    const QSize vs = viewport()->size();
    verticalScrollBar()->setRange(0, std::max(0, totalH - vs.height()));
    verticalScrollBar()->setPageStep(vs.height());
    verticalScrollBar()->setSingleStep(std::max(1, ps.height() / 40));
    horizontalScrollBar()->setRange(0, std::max(0, totalW - vs.width()));
    horizontalScrollBar()->setPageStep(vs.width());
    horizontalScrollBar()->setSingleStep(std::max(1, ps.width() / 40));
}

QRect ReportViewer::pageRect(int page) const {
    const QSize ps = pageSizePx();
    const int totalW = ps.width() + 2 * dead_;
    const int vw = viewport()->width();
    const int x = (totalW < vw ? (vw - ps.width()) / 2 : dead_ - horizontalScrollBar()->value());
    const int y = dead_ + (page - 1) * stride() - verticalScrollBar()->value();
    return QRect(QPoint(x, y), ps);
}

void ReportViewer::setCurrent(int page) {
    if (page == current_) return;
    current_ = page;
    pageStatus();
    emit pageChanged(current_);
}

void ReportViewer::recomputeCurrent() {
    if (moving_ || pageCount() == 0) return;
    const int s = stride();
    if (s <= 0) return;
    const int v = verticalScrollBar()->value();
    int page = (v + s / 2) / s + 1;
    if (v >= verticalScrollBar()->maximum() && v > 0) {
        // At the bottom the last page whose top is in view is the one being read.
        const int bottomPage = (v + viewport()->height() - dead_) / s + 1;
        page = std::max(page, std::min(bottomPage, pageCount()));
        if (current_ > page && current_ <= pageCount()) page = current_;
    }
    setCurrent(std::clamp(page, 1, pageCount()));
}

void ReportViewer::setStatus(const QString& text) {
    if (text == status_) return;
    status_ = text;
    emit statusChanged(status_);
}

void ReportViewer::pageStatus() {
    if (generating_) return;
    if (!doc_) {
        setStatus(QString());
        return;
    }
    if (!doc_->complete)
        setStatus(
            QStringLiteral("Página %1 de %2 (geração cancelada)").arg(current_).arg(pageCount()));
    else
        setStatus(QStringLiteral("Página %1 de %2").arg(current_).arg(pageCount()));
}

void ReportViewer::firstPage() { gotoPage(1); }
void ReportViewer::priorPage() { gotoPage(current_ - 1); }
void ReportViewer::nextPage() { gotoPage(current_ + 1); }
void ReportViewer::lastPage() { gotoPage(pageCount()); }

void ReportViewer::gotoPage(int page) { gotoPosition(page, 0); }

void ReportViewer::gotoPosition(int page, int micronsFromTop) {
    if (pageCount() == 0) return;
    page = std::clamp(page, 1, pageCount());
    moving_ = true;
    const int offset = static_cast<int>(micronsFromTop * scale());
    verticalScrollBar()->setValue((page - 1) * stride() + offset);
    moving_ = false;
    setCurrent(page);
    viewport()->update();
}

void ReportViewer::setZoomSetting(ZoomSetting setting) {
    const int page = current_;
    zoom_ = setting;
    updateScrollBars();
    if (page > 0) gotoPage(page);
    viewport()->update();
}

void ReportViewer::setZoomPercentage(int percent) {
    percent_ = std::clamp(percent, 1, 1000);
    setZoomSetting(ZoomSetting::Percentage);
}

void ReportViewer::setDeadSpace(int pixels) {
    dead_ = std::max(0, pixels);
    updateScrollBars();
    viewport()->update();
}

void ReportViewer::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    const int page = current_;
    updateScrollBars();
    if (zoom_ != ZoomSetting::Percentage && page > 0) gotoPage(page);
}

void ReportViewer::scrollContentsBy(int, int) {
    recomputeCurrent();
    viewport()->update();
}

const QPixmap& ReportViewer::pagePixmap(int index) {
    const qreal dpr = viewport()->devicePixelRatioF();
    const QSize ps = pageSizePx();
    const QString key =
        QStringLiteral("%1:%2x%3:%4").arg(index).arg(ps.width()).arg(ps.height()).arg(dpr);
    if (QPixmap* hit = cache_.object(key)) return *hit;
    auto* pm = new QPixmap(ps * dpr);
    pm->setDevicePixelRatio(dpr);
    pm->fill(pageColor_);
    {
        QPainter p(pm);
        PagePainter::paint(p, *doc_, index, QRectF(QPointF(0, 0), QSizeF(ps)));
    }
    ++rendered_;
    const int cost = std::max(1, int(pm->width() * qint64(pm->height()) * 4 / 1024));
    cache_.insert(key, pm, cost);
    QPixmap* kept = cache_.object(key);
    if (kept) return *kept;
    // Larger than the whole cache: painted each time.
    static QPixmap last;
    last = QPixmap(ps * dpr);
    last.setDevicePixelRatio(dpr);
    last.fill(pageColor_);
    QPainter p(&last);
    PagePainter::paint(p, *doc_, index, QRectF(QPointF(0, 0), QSizeF(ps)));
    return last;
}

void ReportViewer::paintEvent(QPaintEvent*) {
    QPainter p(viewport());
    p.fillRect(viewport()->rect(), palette().color(QPalette::Window));
    if (!doc_ || pageCount() == 0) return;
    const int s = stride();
    const int v = verticalScrollBar()->value();
    const int first = std::max(1, (v - dead_) / s + 1);
    const int last = std::min(pageCount(), (v + viewport()->height()) / s + 1);
    for (int page = first; page <= last; ++page) {
        const QRect r = pageRect(page);
        if (!r.intersects(viewport()->rect())) continue;
        p.fillRect(r.translated(3, 3), QColor(0, 0, 0, 90));
        p.drawPixmap(r.topLeft(), pagePixmap(page - 1));
        p.setPen(QColor(60, 60, 60));
        p.drawRect(r.adjusted(0, 0, -1, -1));
        if (!hits_.empty()) {
            std::vector<QRect> marks;
            int current = -1;
            for (int i = 0; i < int(hits_.size()); ++i) {
                if (hits_[i].page != page - 1) continue;
                if (i == hit_) current = int(marks.size());
                marks.push_back(hits_[i].rect);
            }
            if (!marks.empty()) {
                // Only the highlights: the page itself comes from the cache.
                Document overlay;
                overlay.pageWidth = doc_->pageWidth;
                overlay.pageHeight = doc_->pageHeight;
                overlay.pages.resize(1);
                PagePainter::paint(p, overlay, 0, QRectF(r), marks, current);
            }
        }
    }
}

void ReportViewer::keyPressEvent(QKeyEvent* event) {
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    switch (event->key()) {
        case Qt::Key_Home:
            ctrl ? firstPage() : scrollToPageTop();
            return;
        case Qt::Key_End:
            ctrl ? lastPage() : scrollToPageBottom();
            return;
        default:
            QAbstractScrollArea::keyPressEvent(event);
    }
}

void ReportViewer::scrollLines(int lines) {
    QScrollBar* bar = verticalScrollBar();
    bar->setValue(bar->value() + lines * bar->singleStep());
}

void ReportViewer::scrollPages(int pages) {
    QScrollBar* bar = verticalScrollBar();
    bar->setValue(bar->value() + pages * bar->pageStep());
}

void ReportViewer::scrollColumns(int columns) {
    QScrollBar* bar = horizontalScrollBar();
    bar->setValue(bar->value() + columns * bar->singleStep());
}

void ReportViewer::scrollToPageTop() {
    if (current_ > 0) gotoPage(current_);
}

void ReportViewer::scrollToPageBottom() {
    if (current_ <= 0) return;
    const int page = current_;
    moving_ = true;
    const int bottom = dead_ + (page - 1) * stride() + pageSizePx().height() + dead_;
    verticalScrollBar()->setValue(bottom - viewport()->height());
    moving_ = false;
    setCurrent(page);
}

bool ReportViewer::print(bool allowPrintToFile, bool showDialog) {
    if (!doc_) return false;
    PrinterDevice printer;
    printer.setAllowPrintToFile(allowPrintToFile);
    printer.setShowPrintDialog(showDialog);
    return printer.output(*doc_, this);
}

int ReportViewer::findText(const QString& text) {
    hits_.clear();
    hit_ = -1;
    if (doc_ && !text.isEmpty()) {
        TextMeasurer& tm = TextMeasurer::instance();
        for (int page = 0; page < pageCount(); ++page) {
            for (const Primitive& prim : doc_->pages[page].primitives) {
                if (prim.kind != Primitive::Kind::Text) continue;
                for (int i = 0; i < prim.lines.size(); ++i) {
                    const QString& line = prim.lines[i];
                    int from = 0;
                    while ((from = line.indexOf(text, from, Qt::CaseInsensitive)) >= 0) {
                        const int x = prim.box.left() +
                                      (i < int(prim.lineX.size()) ? prim.lineX[i] : 0) +
                                      int(tm.width(prim.font, line.left(from)));
                        const int w = int(tm.width(prim.font, line.mid(from, text.size())));
                        hits_.push_back(Hit{page, QRect(x, prim.box.top() + i * prim.lineHeight, w,
                                                        prim.lineHeight)});
                        from += text.size();
                    }
                }
            }
        }
    }
    if (!hits_.empty()) {
        // The first hit at or after the page being read.
        hit_ = 0;
        for (int i = 0; i < int(hits_.size()); ++i) {
            if (hits_[i].page + 1 >= current_) {
                hit_ = i;
                break;
            }
        }
        gotoPosition(hits_[hit_].page + 1, std::max(0, hits_[hit_].rect.top() - 10000));
    }
    viewport()->update();
    return hitCount();
}

bool ReportViewer::findNext() {
    if (hits_.empty()) return false;
    hit_ = (hit_ + 1) % int(hits_.size());
    gotoPosition(hits_[hit_].page + 1, std::max(0, hits_[hit_].rect.top() - 10000));
    viewport()->update();
    return true;
}

bool ReportViewer::findPrevious() {
    if (hits_.empty()) return false;
    hit_ = (hit_ - 1 + int(hits_.size())) % int(hits_.size());
    gotoPosition(hits_[hit_].page + 1, std::max(0, hits_[hit_].rect.top() - 10000));
    viewport()->update();
    return true;
}

}  // namespace report

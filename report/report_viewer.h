#pragma once

#include <QAbstractScrollArea>
#include <QCache>
#include <QElapsedTimer>
#include <QPixmap>
#include <memory>
#include <vector>

#include "report/document.h"

namespace report {

class Report;

// Shows a laid-out report's pages one under the other with dead space around them. Pages are
// painted when they come into view, at the current zoom and the screen's pixel ratio, and kept
// per page and zoom, so that scrolling a long report stays smooth.
class ReportViewer : public QAbstractScrollArea {
    Q_OBJECT
public:
    enum class ZoomSetting { PageWidth, WholePage, Percentage };

    explicit ReportViewer(QWidget* parent = nullptr);
    ~ReportViewer() override;

    void setReport(Report* report);
    Report* report() const { return report_; }
    // Lays the report out (reporting progress, cancellable) and shows it; false when cancelled
    // or when there is no report.
    bool generate();
    void cancelGeneration() { cancel_ = true; }
    bool generating() const { return generating_; }

    void setDocument(std::shared_ptr<const Document> doc);
    std::shared_ptr<const Document> document() const { return doc_; }
    int pageCount() const { return doc_ ? doc_->pageCount() : 0; }

    // Navigation; page numbers are 1-based. A page outside the report goes to the nearest one.
    void firstPage();
    void priorPage();
    void nextPage();
    void lastPage();
    void gotoPage(int page);
    void gotoPosition(int page, int micronsFromTop);
    int absolutePageNo() const { return current_; }

    void setZoomSetting(ZoomSetting setting);
    ZoomSetting zoomSetting() const { return zoom_; }
    void setZoomPercentage(int percent);
    // The zoom in force as a percentage of the real size.
    int zoomPercentage() const;

    void setDeadSpace(int pixels);
    int deadSpace() const { return dead_; }
    void setPageColor(const QColor& c) { pageColor_ = c; }

    // Prints the pages shown, through the print dialog of the module's dialog seam unless
    // `showDialog` is false; false when the user cancelled.
    bool print(bool allowPrintToFile = true, bool showDialog = true);
    QString statusText() const { return status_; }

    // Text search over the document; returns the number of hits and shows the first.
    int findText(const QString& text);
    bool findNext();
    bool findPrevious();
    int hitCount() const { return static_cast<int>(hits_.size()); }
    int currentHit() const { return hit_; }  // 0-based, -1 when none

    // Scrolling as the page field's keys ask for it.
    void scrollLines(int lines);
    void scrollPages(int pages);
    void scrollColumns(int columns);
    void scrollToPageTop();
    void scrollToPageBottom();

    // The page rectangle in viewport coordinates (1-based page).
    QRect pageRect(int page) const;
    // Pages painted and kept (for tests).
    int cachedPages() const { return cache_.count(); }
    int pagesRendered() const { return rendered_; }

signals:
    void pageChanged(int page);
    void statusChanged(const QString& text);
    void documentChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    struct Hit {
        int page;
        QRect rect;
    };
    double scale() const;  // pixels per micrometre
    QSize pageSizePx() const;
    int stride() const;
    void updateScrollBars();
    void recomputeCurrent();
    void setCurrent(int page);
    void setStatus(const QString& text);
    void pageStatus();
    const QPixmap& pagePixmap(int index);

    Report* report_ = nullptr;
    std::shared_ptr<const Document> doc_;
    ZoomSetting zoom_ = ZoomSetting::PageWidth;
    int percent_ = 100;
    int dead_ = 30;
    QColor pageColor_ = Qt::white;
    int current_ = 0;
    bool moving_ = false;
    bool generating_ = false;
    bool cancel_ = false;
    QString status_;
    QCache<QString, QPixmap> cache_;
    int rendered_ = 0;
    std::vector<Hit> hits_;
    int hit_ = -1;
    QElapsedTimer sinceEvents_;
};

}  // namespace report

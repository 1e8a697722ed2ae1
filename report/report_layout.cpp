#include "report/report_layout.h"

#include <QDateTime>
#include <algorithm>
#include <unordered_map>

#include "report/data_pipeline.h"
#include "report/decimal_sum.h"
#include "report/display_format.h"
#include "report/event_context.h"
#include "report/text_measurer.h"

namespace report {

namespace {

struct Cancelled {};

struct CalcSlot {
    const Item* item = nullptr;
    const Report* owner = nullptr;
    DecimalSum sum;
    long long count = 0;
};

struct FlatOutline {
    QString text;
    int page = 0;
    int y = 0;
    int depth = 0;
};

struct Frame;

// Where the layout stood when a group began, to lay the group out again on a fresh page.
struct Snapshot {
    std::size_t pageCount = 0;
    std::size_t primCount = 0;
    int y = 0;
    bool pageFresh = false;
    int position = 0;
    std::size_t outlineCount = 0;
    std::vector<std::vector<CalcSlot>> calcs;  // of every frame
    std::vector<std::unordered_map<const Item*, QString>> lastPrinted;
    std::vector<int> rowIndex;
};

struct ActiveGroup {
    engine::Value breakValue;
    bool active = false;
    bool headerPlaced = false;
    bool retried = false;
    int nodeDepth = -1;  // depth of the group's outline node; -1: none
    Snapshot start;
};

struct Frame {
    Report* report = nullptr;
    int x = 0;      // left edge of the frame on the page
    int width = 0;  // printable width of the frame
    int depth = 0;  // 0 for the main report
    std::vector<ActiveGroup> groups;
    std::vector<CalcSlot> calcs;
    std::unordered_map<const Item*, QString> lastPrinted;
    int rowIndex = 0;
    int breakLevel = 0;  // after a row: the outermost group that ended; groups.size() when none
    bool atEnd = false;
};

struct KeepTogetherRetry {
    Frame* frame;
    int level;
};

struct Measured {
    std::vector<Primitive> prims;  // y relative to the band's top
    int height = 0;
};

bool sameValue(const engine::Value& a, const engine::Value& b) { return a == b; }

class LayoutRun {
public:
    LayoutRun(Report& report, const QLocale& locale, double printTime,
              std::function<bool(const LayoutProgress&)> progress)
        : main_(report),
          tm_(TextMeasurer::instance()),
          locale_(locale),
          printTime_(printTime),
          progress_(std::move(progress)) {}

    std::shared_ptr<Document> run();

private:
    // Pages.
    void openPage();
    void closePage();
    void pageBreak();
    int printableBottom() const { return main_.page.height() - main_.page.marginBottom; }

    // Frames and groups.
    void initFrame(Frame& f, Report& report, int x, int width, int depth);
    void runFrame(Frame& f);
    void runGroup(Frame& f, int level);
    void runDetailRows(Frame& f);
    void advanceRow(Frame& f);
    void accumulate(Frame& f, bool pageScope);
    void resetCalcs(Frame& f, ResetScope scope, const QString& groupName);
    int enclosingNodeDepth(const Frame& f, int level) const;

    // Bands.
    void placeBand(Frame& f, Band& band, bool repeatedHeader = false, int rowIndex = -1);
    void placeMeasured(Measured m, bool repeatedHeader);
    void put(std::vector<Primitive>& prims, int top, const QRect& clip = {});
    Measured measure(Frame& f, Band& band, const std::vector<const Item*>& items, int height,
                     int rowIndex, int shift = 0);
    void measureItem(Frame& f, const Item& item, Measured& m, bool dynamic, int shift);
    QString itemText(Frame& f, const Item& item, Deferred& deferred);
    engine::Value fieldValue(Frame& f, const Item& item) const;

    Snapshot snapshot(Frame& f) const;
    void restore(Frame& f, const Snapshot& s);
    void tick();

    Report& main_;
    TextMeasurer& tm_;
    QLocale locale_;
    double printTime_;
    std::function<bool(const LayoutProgress&)> progress_;

    std::shared_ptr<Document> doc_;
    std::vector<Frame*> frames_;
    std::vector<FlatOutline> outline_;
    std::vector<std::size_t> pendingOutline_;  // nodes that take the place of what prints next
    int y_ = 0;
    int bodyTop_ = 0;
    int bodyBottom_ = 0;
    int footerTop_ = 0;
    bool pageFresh_ = true;
    int rows_ = 0;
    int lastReported_ = -1;
};

std::shared_ptr<Document> LayoutRun::run() {
    doc_ = std::make_shared<Document>();
    doc_->pageWidth = main_.page.width();
    doc_->pageHeight = main_.page.height();
    doc_->landscape = main_.page.landscape;
    doc_->documentName = main_.documentName;

    const int printableHeight =
        main_.page.height() - main_.page.marginTop - main_.page.marginBottom;
    const int footer = main_.pageFooter.visible ? main_.pageFooter.height : 0;
    // The footer is reserved before the body; one taller than the page keeps the page only.
    footerTop_ = printableBottom() - std::clamp(footer, 0, std::max(printableHeight, 0));

    if (main_.beforePrint) main_.beforePrint(main_);
    Frame mainFrame;
    initFrame(mainFrame, main_, main_.page.marginLeft, main_.page.printableWidth(), 0);
    frames_.push_back(&mainFrame);
    try {
        openPage();
        runFrame(mainFrame);
        closePage();
    } catch (const Cancelled&) {
        doc_->complete = false;
        frames_.assign(1, &mainFrame);
        if (!doc_->pages.empty()) closePage();
    }
    frames_.clear();

    // Values that depend on later pages.
    const int count = doc_->pageCount();
    for (int p = 0; p < count; ++p) {
        for (Primitive& prim : doc_->pages[p].primitives) {
            if (prim.deferred == Deferred::None) continue;
            QString text;
            switch (prim.deferred) {
                case Deferred::PageNumber:
                    text = QString::number(p + 1);
                    break;
                case Deferred::PageCount:
                    text = QString::number(count);
                    break;
                case Deferred::PageNofM:
                    text = QStringLiteral("Página %1 de %2").arg(p + 1).arg(count);
                    break;
                case Deferred::None:
                    break;
            }
            prim.lines = QStringList{text};
            const int w = static_cast<int>(tm_.width(prim.font, text) + 0.5);
            int x = 0;
            if (prim.align == Align::Right)
                x = prim.box.width() - w;
            else if (prim.align == Align::Center)
                x = (prim.box.width() - w) / 2;
            prim.lineX = {x};
        }
    }

    // Outline: the groups as a tree, then a node per page.
    std::vector<OutlineNode> roots;
    for (const FlatOutline& n : outline_) {
        std::vector<OutlineNode>* level = &roots;
        for (int d = 0; d < n.depth && !level->empty(); ++d) level = &level->back().children;
        level->push_back(OutlineNode{n.text, n.page, n.y, {}});
    }
    OutlineNode pages{QStringLiteral("Páginas"), 0, 0, {}};
    for (int p = 0; p < count; ++p)
        pages.children.push_back(OutlineNode{QStringLiteral("Página %1").arg(p + 1), p, 0, {}});
    if (main_.outlineEnabled) {
        doc_->outline = std::move(roots);
        doc_->outline.push_back(std::move(pages));
    }
    return doc_;
}

void LayoutRun::tick() {
    if (!progress_) return;
    const int pages = doc_->pageCount();
    if (rows_ % 256 != 0 && pages == lastReported_) return;
    lastReported_ = pages;
    if (!progress_(LayoutProgress{pages, rows_})) throw Cancelled{};
}

namespace {

// Sets the outline nodes waiting for their first printed band aside while page furniture
// (headers, footers) prints, and gives them back afterwards.
class PendingOutlineHold {
public:
    explicit PendingOutlineHold(std::vector<std::size_t>& pending)
        : pending_(pending), saved_(std::move(pending)) {
        pending_.clear();
    }
    ~PendingOutlineHold() { pending_ = std::move(saved_); }
    PendingOutlineHold(const PendingOutlineHold&) = delete;
    PendingOutlineHold& operator=(const PendingOutlineHold&) = delete;

private:
    std::vector<std::size_t>& pending_;
    std::vector<std::size_t> saved_;
};

}  // namespace

void LayoutRun::openPage() {
    // Page headers never take the place of a group's outline node.
    const PendingOutlineHold hold(pendingOutline_);
    doc_->pages.emplace_back();
    y_ = main_.page.marginTop;
    pageFresh_ = true;
    for (Frame* f : frames_) resetCalcs(*f, ResetScope::Page, {});
    bodyBottom_ = footerTop_;
    placeBand(*frames_.front(), main_.pageHeader, true);
    bodyTop_ = y_;
    // Group headers that repeat on every page their group runs onto.
    for (Frame* f : frames_) {
        for (std::size_t i = 0; i < f->groups.size(); ++i) {
            const ActiveGroup& ag = f->groups[i];
            Group& g = f->report->groups[i];
            if (ag.active && ag.headerPlaced && g.reprintHeaderOnNewPage)
                placeBand(*f, g.header, true);
        }
    }
    pageFresh_ = true;
    tick();
}

void LayoutRun::closePage() {
    Band& footer = main_.pageFooter;
    if (!footer.visible || footer.height <= 0) return;
    Frame& f = *frames_.front();
    const PendingOutlineHold hold(pendingOutline_);
    if (footer.beforePrint) {
        EventContext ctx(main_, main_, doc_->pageCount());
        footer.beforePrint(ctx, footer);
        if (!footer.visible) return;
    }
    std::vector<const Item*> items;
    for (const Item& it : footer.items) items.push_back(&it);
    Measured m = measure(f, footer, items, footer.height, -1);
    const QRect clip(0, footerTop_, main_.page.width(), printableBottom() - footerTop_);
    put(m.prims, footerTop_, clip);
}

void LayoutRun::pageBreak() {
    // A group kept together that began on this page below its top starts again on a new page.
    for (Frame* f : frames_) {
        for (std::size_t i = 0; i < f->groups.size(); ++i) {
            const ActiveGroup& ag = f->groups[i];
            if (!ag.active || ag.retried || !f->report->groups[i].keepTogether) continue;
            if (ag.start.pageCount == doc_->pages.size() && !ag.start.pageFresh)
                throw KeepTogetherRetry{f, static_cast<int>(i)};
        }
    }
    closePage();
    openPage();
}

void LayoutRun::resetCalcs(Frame& f, ResetScope scope, const QString& groupName) {
    for (CalcSlot& c : f.calcs) {
        if (c.item->reset != scope) continue;
        if (scope == ResetScope::Group) {
            QString target = c.item->resetGroup;
            if (target.isEmpty() && !f.report->groups.empty())
                target = f.report->groups.back().name;
            if (target.compare(groupName, Qt::CaseInsensitive) != 0) continue;
        }
        c.sum.reset();
        c.count = 0;
    }
}

void LayoutRun::accumulate(Frame& f, bool pageScope) {
    for (CalcSlot& c : f.calcs) {
        const Item& it = *c.item;
        if ((it.reset == ResetScope::Page) != pageScope) continue;
        DataPipeline* p = it.pipeline ? it.pipeline : f.report->pipeline;
        if (it.field.isEmpty()) {
            if (it.calc == CalcKind::Count) ++c.count;
            continue;
        }
        if (!p) continue;
        const engine::Value v = p->value(it.field);
        // Nulls are left out of sums and counts.
        if (v.isNull()) continue;
        ++c.count;
        using K = engine::Value::Kind;
        if (v.kind() == K::Float)
            c.sum.add(v.floatValue());
        else if (v.kind() == K::Integer)
            c.sum.add(static_cast<double>(v.integerValue()));
        else if (v.kind() == K::Text)
            c.sum.add(QString::fromStdString(v.textValue()).toDouble());
    }
}

int LayoutRun::enclosingNodeDepth(const Frame& f, int level) const {
    // The deepest node of the groups still open around this one, in this frame and the frames
    // of the reports that hold it.
    int depth = -1;
    for (const Frame* fr : frames_) {
        const int count = fr == &f ? level : static_cast<int>(fr->groups.size());
        for (int i = 0; i < count; ++i) {
            const ActiveGroup& ag = fr->groups[static_cast<std::size_t>(i)];
            if (ag.active) depth = std::max(depth, ag.nodeDepth);
        }
        if (fr == &f) break;
    }
    return depth;
}

Snapshot LayoutRun::snapshot(Frame& f) const {
    Snapshot s;
    s.pageCount = doc_->pages.size();
    s.primCount = doc_->pages.back().primitives.size();
    s.y = y_;
    s.pageFresh = pageFresh_;
    s.position = f.report->pipeline ? f.report->pipeline->position() : 0;
    s.outlineCount = outline_.size();
    for (Frame* fr : frames_) {
        s.calcs.push_back(fr->calcs);
        s.lastPrinted.push_back(fr->lastPrinted);
        s.rowIndex.push_back(fr->rowIndex);
    }
    return s;
}

void LayoutRun::restore(Frame& f, const Snapshot& s) {
    doc_->pages.resize(s.pageCount);
    doc_->pages.back().primitives.resize(s.primCount);
    y_ = s.y;
    pageFresh_ = s.pageFresh;
    if (f.report->pipeline) f.report->pipeline->seek(s.position);
    outline_.resize(s.outlineCount);
    pendingOutline_.clear();
    for (std::size_t i = 0; i < frames_.size() && i < s.calcs.size(); ++i) {
        frames_[i]->calcs = s.calcs[i];
        frames_[i]->lastPrinted = s.lastPrinted[i];
        frames_[i]->rowIndex = s.rowIndex[i];
    }
    f.atEnd = false;
    f.breakLevel = static_cast<int>(f.groups.size());
}

void LayoutRun::initFrame(Frame& f, Report& report, int x, int width, int depth) {
    f.report = &report;
    f.x = x;
    f.width = width;
    f.depth = depth;
    f.groups.resize(report.groups.size());
    for (Band* b : report.bands()) {
        for (const Item& it : b->items)
            if (it.kind == ItemKind::Calc) f.calcs.push_back(CalcSlot{&it, &report, {}, 0});
    }
}

void LayoutRun::runFrame(Frame& f) {
    Report& report = *f.report;
    DataPipeline* p = report.pipeline;
    if (p) p->first();
    placeBand(f, report.title);
    const bool hasRows = p ? !p->eof() : true;
    if (hasRows) {
        if (f.groups.empty()) {
            runDetailRows(f);
        } else {
            while (true) {
                runGroup(f, 0);
                if (f.atEnd) break;
                if (p) p->next();  // back on the first row of the next outer group
            }
        }
    }
    placeBand(f, report.summary);
}

void LayoutRun::advanceRow(Frame& f) {
    DataPipeline* p = f.report->pipeline;
    const int n = static_cast<int>(f.groups.size());
    if (!p) {
        f.atEnd = true;
        f.breakLevel = 0;
        return;
    }
    const int pos = p->position();
    p->next();
    if (p->eof()) {
        f.atEnd = true;
        f.breakLevel = 0;
        p->seek(pos);  // footers print on the last row
        return;
    }
    f.breakLevel = n;
    for (int i = 0; i < n; ++i) {
        const Group& g = f.report->groups[i];
        if (g.breakField.isEmpty()) continue;
        if (!sameValue(p->value(g.breakField), f.groups[i].breakValue)) {
            f.breakLevel = i;
            break;
        }
    }
    if (f.breakLevel < n) p->seek(pos);
}

void LayoutRun::runDetailRows(Frame& f) {
    const int n = static_cast<int>(f.groups.size());
    while (true) {
        // Running totals include the row being printed; a page's totals count the rows that
        // landed on it, so they are added once the band has found its page.
        accumulate(f, false);
        placeBand(f, f.report->detail, false, f.rowIndex);
        accumulate(f, true);
        ++f.rowIndex;
        ++rows_;
        tick();
        advanceRow(f);
        if (f.atEnd || f.breakLevel < n) return;
    }
}

void LayoutRun::runGroup(Frame& f, int level) {
    Group& g = f.report->groups[level];
    ActiveGroup& ag = f.groups[level];
    DataPipeline* p = f.report->pipeline;
    const Snapshot start = snapshot(f);
    ag.retried = false;
    while (true) {
        try {
            ag.start = start;
            if (ag.retried) ag.start = snapshot(f);
            ag.breakValue =
                (p && !g.breakField.isEmpty()) ? p->value(g.breakField) : engine::Value();
            ag.active = true;
            ag.headerPlaced = false;
            resetCalcs(f, ResetScope::Group, g.name);
            ag.nodeDepth = -1;
            const bool named = !g.outlineText.isEmpty() || !g.outlineField.isEmpty();
            if (g.outline && (named || (f.depth == 0 && !g.breakField.isEmpty()))) {
                QString text = g.outlineText;
                if (text.isEmpty()) {
                    const QString field = g.outlineField.isEmpty() ? g.breakField : g.outlineField;
                    text = p ? DisplayFormat::formatValue(p->value(field), QString(), locale_)
                             : QString();
                }
                ag.nodeDepth = enclosingNodeDepth(f, level) + 1;
                // The node points at whatever of the group prints first.
                outline_.push_back(FlatOutline{text, doc_->pageCount() - 1, y_, ag.nodeDepth});
                pendingOutline_.push_back(outline_.size() - 1);
            }
            placeBand(f, g.header);
            ag.headerPlaced = true;
            const int n = static_cast<int>(f.groups.size());
            if (level + 1 < n) {
                while (true) {
                    runGroup(f, level + 1);
                    if (f.atEnd || f.breakLevel <= level) break;
                    p->next();
                }
            } else {
                runDetailRows(f);
            }
            placeBand(f, g.footer);
            ag.active = false;
            if (g.afterGroup) {
                EventContext ctx(main_, *f.report, doc_->pageCount());
                g.afterGroup(ctx, g);
            }
            return;
        } catch (const KeepTogetherRetry& retry) {
            if (retry.frame != &f || retry.level != level) throw;
            restore(f, start);
            ag.retried = true;
            ag.active = false;
            closePage();
            openPage();
        }
    }
}

engine::Value LayoutRun::fieldValue(Frame& f, const Item& item) const {
    DataPipeline* p = item.pipeline ? item.pipeline : f.report->pipeline;
    if (!p || item.field.isEmpty()) return {};
    return p->value(item.field);
}

QString LayoutRun::itemText(Frame& f, const Item& item, Deferred& deferred) {
    deferred = Deferred::None;
    switch (item.kind) {
        case ItemKind::Label:
            return item.text;
        case ItemKind::Memo:
            if (item.field.isEmpty()) return item.text;
            [[fallthrough]];
        case ItemKind::DataField: {
            const engine::Value v = fieldValue(f, item);
            if (item.blankWhenZero) {
                using K = engine::Value::Kind;
                if ((v.kind() == K::Float && v.floatValue() == 0) ||
                    (v.kind() == K::Integer && v.integerValue() == 0))
                    return {};
            }
            return DisplayFormat::formatValue(v, item.displayFormat, locale_);
        }
        case ItemKind::Calc:
            for (const CalcSlot& c : f.calcs) {
                if (c.item != &item) continue;
                const double v =
                    item.calc == CalcKind::Count ? static_cast<double>(c.count) : c.sum.value();
                if (item.blankWhenZero && v == 0) return {};
                return DisplayFormat::formatNumber(v, item.displayFormat, locale_);
            }
            return {};
        case ItemKind::SystemValue:
            switch (item.system) {
                case SystemValueKind::PageNumber:
                    deferred = Deferred::PageNumber;
                    return QString::number(doc_->pageCount());
                case SystemValueKind::PageCount:
                    deferred = Deferred::PageCount;
                    return QStringLiteral("0");
                case SystemValueKind::PageNofM:
                    deferred = Deferred::PageNofM;
                    return QStringLiteral("Página 0 de 0");
                case SystemValueKind::PrintDateTime:
                    return DisplayFormat::formatDateTime(printTime_,
                                                         item.displayFormat.isEmpty()
                                                             ? QStringLiteral("dd/mm/yyyy hh:nn")
                                                             : item.displayFormat);
                case SystemValueKind::PrintDate:
                    return DisplayFormat::formatDateTime(
                        printTime_, item.displayFormat.isEmpty() ? QStringLiteral("dd/mm/yyyy")
                                                                 : item.displayFormat);
            }
            return {};
        default:
            return {};
    }
}

void LayoutRun::measureItem(Frame& f, const Item& item, Measured& m, bool dynamic, int shift) {
    const int x = f.x + item.left;
    const int itemTop = std::max(0, item.top - shift);
    switch (item.kind) {
        case ItemKind::Label:
        case ItemKind::DataField:
        case ItemKind::Memo:
        case ItemKind::Calc:
        case ItemKind::SystemValue: {
            Deferred deferred;
            QString text = itemText(f, item, deferred);
            if (item.printOnlyWhenChanged) {
                auto it = f.lastPrinted.find(&item);
                const bool repeat = it != f.lastPrinted.end() && it->second == text;
                f.lastPrinted[&item] = text;
                if (repeat && !(item.reprintOnNewPage && pageFresh_)) return;
            }
            Primitive p;
            p.kind = Primitive::Kind::Text;
            p.font = item.font;
            p.color = item.color;
            p.align = item.align;
            p.deferred = deferred;
            p.lineHeight = tm_.lineHeight(item.font);
            p.ascent = tm_.ascent(item.font);
            const bool wraps = item.kind == ItemKind::Memo;
            int width = item.width;
            if (width <= 0) width = static_cast<int>(tm_.width(item.font, text) + 0.5);
            p.lines = wraps ? tm_.wrap(item.font, text, width) : QStringList{text};
            int textWidth = 0;
            for (const QString& line : p.lines) {
                const int w = static_cast<int>(tm_.width(item.font, line) + 0.5);
                textWidth = std::max(textWidth, w);
                int lx = 0;
                if (item.align == Align::Right)
                    lx = width - w;
                else if (item.align == Align::Center)
                    lx = (width - w) / 2;
                p.lineX.push_back(lx);
            }
            const int textHeight = p.lineHeight * static_cast<int>(p.lines.size());
            int height = std::max(item.height, p.lineHeight);
            if (wraps && item.stretch && dynamic) height = std::max(item.height, textHeight);
            p.box = QRect(x, itemTop, width, height);
            // Labels size themselves to their caption (a right-aligned one grows leftwards);
            // fields and memos are cut at their box.
            if (item.kind != ItemKind::Label && (textWidth > width || textHeight > height))
                p.clipRect = p.box;
            m.height = std::max(m.height, itemTop + height);
            m.prims.push_back(std::move(p));
            return;
        }
        case ItemKind::Line: {
            Primitive p;
            p.kind = Primitive::Kind::Line;
            p.penWidth = std::max(1, pointsToMicrons(item.lineWeight));
            p.lineStyle = item.lineStyle;
            p.color = item.color;
            const int half = p.penWidth / 2;
            if (item.vertical)
                p.box = QRect(QPoint(x + half, itemTop), QPoint(x + half, itemTop + item.height));
            else
                p.box = QRect(QPoint(x, itemTop + half), QPoint(x + item.width, itemTop + half));
            m.prims.push_back(std::move(p));
            return;
        }
        case ItemKind::Shape: {
            Primitive p;
            p.kind = Primitive::Kind::Rect;
            p.box = QRect(x, itemTop, item.width, item.height);
            p.fill = item.fillColor;
            p.color = item.color;
            p.penWidth = item.outline ? std::max(1, pointsToMicrons(item.lineWeight)) : 0;
            m.prims.push_back(std::move(p));
            return;
        }
        case ItemKind::Image: {
            if (item.image.isNull()) return;
            Primitive p;
            p.kind = Primitive::Kind::Image;
            p.box = QRect(x, itemTop, item.width, item.height);
            p.image = item.image;
            p.imageMode = item.imageMode;
            m.prims.push_back(std::move(p));
            return;
        }
        case ItemKind::CheckBox: {
            bool checked = item.checked;
            if (!item.field.isEmpty()) {
                const engine::Value v = fieldValue(f, item);
                using K = engine::Value::Kind;
                checked = (v.kind() == K::Integer && v.integerValue() != 0) ||
                          (v.kind() == K::Float && v.floatValue() != 0) ||
                          (v.kind() == K::Text && !v.textValue().empty() && v.textValue() != "N" &&
                           v.textValue() != "0");
            }
            const int side = std::min(item.width, item.height);
            const QRect box(x, itemTop + (item.height - side) / 2, side, side);
            Primitive frame;
            frame.kind = Primitive::Kind::Rect;
            frame.box = box;
            frame.color = item.color;
            frame.penWidth = std::max(1, pointsToMicrons(0.75));
            m.prims.push_back(frame);
            if (checked) {
                Primitive a;
                a.kind = Primitive::Kind::Line;
                a.color = item.color;
                a.penWidth = std::max(1, pointsToMicrons(1.0));
                a.box = QRect(QPoint(box.left() + side / 5, box.top() + side / 2),
                              QPoint(box.left() + side * 2 / 5, box.top() + side * 4 / 5));
                Primitive b = a;
                b.box = QRect(QPoint(box.left() + side * 2 / 5, box.top() + side * 4 / 5),
                              QPoint(box.left() + side * 4 / 5, box.top() + side / 5));
                m.prims.push_back(a);
                m.prims.push_back(b);
            }
            m.height = std::max(m.height, itemTop + item.height);
            return;
        }
        case ItemKind::SubReport:
            return;
    }
}

Measured LayoutRun::measure(Frame& f, Band& band, const std::vector<const Item*>& items, int height,
                            int rowIndex, int shift) {
    Measured m;
    if (band.alternateColor.isValid() && rowIndex >= 0 && rowIndex % 2 == 1) {
        Primitive bg;
        bg.kind = Primitive::Kind::Rect;
        bg.box = QRect(f.x, 0, f.width, height);
        bg.fill = band.alternateColor;
        m.prims.push_back(bg);
    }
    for (const Item* it : items)
        if (it->visible) measureItem(f, *it, m, band.dynamicHeight, shift);
    if (!band.dynamicHeight) {
        m.height = height;
    } else {
        m.height = std::max(m.height, height);
        if (!m.prims.empty() && m.prims.front().kind == Primitive::Kind::Rect &&
            band.alternateColor.isValid() && rowIndex % 2 == 1)
            m.prims.front().box.setHeight(m.height);
    }
    return m;
}

void LayoutRun::put(std::vector<Primitive>& prims, int top, const QRect& clip) {
    auto& out = doc_->pages.back().primitives;
    if (!pendingOutline_.empty() && !prims.empty()) {
        for (std::size_t i : pendingOutline_) {
            if (i >= outline_.size()) continue;
            outline_[i].page = doc_->pageCount() - 1;
            outline_[i].y = top;
        }
        pendingOutline_.clear();
    }
    for (Primitive& p : prims) {
        p.box.translate(0, top);
        if (!p.clipRect.isEmpty()) p.clipRect.translate(0, top);
        if (!clip.isEmpty())
            p.clipRect = p.clipRect.isEmpty() ? clip : p.clipRect.intersected(clip);
        out.push_back(std::move(p));
    }
}

void LayoutRun::placeMeasured(Measured m, bool repeatedHeader) {
    if (y_ + m.height <= bodyBottom_ || repeatedHeader) {
        if (repeatedHeader && y_ + m.height > printableBottom()) {
            // A header taller than the page is cut at the page's edge.
            put(m.prims, y_, QRect(0, y_, main_.page.width(), printableBottom() - y_));
        } else {
            put(m.prims, y_);
        }
        y_ += m.height;
        if (!repeatedHeader) pageFresh_ = false;
        return;
    }
    if (!pageFresh_) {
        pageBreak();
        if (y_ + m.height <= bodyBottom_) {
            put(m.prims, y_);
            y_ += m.height;
            pageFresh_ = false;
            return;
        }
    }
    // Taller than an empty page: split at the page's bottom, lines of text kept whole.
    std::vector<Primitive> prims = std::move(m.prims);
    int remaining = m.height;
    while (true) {
        const int avail = bodyBottom_ - y_;
        if (remaining <= avail) {
            put(prims, y_);
            y_ += remaining;
            break;
        }
        if (avail <= 0) {
            // No room at all between header and footer: what fits on the page is shown.
            put(prims, y_, QRect(0, y_, main_.page.width(), std::max(0, printableBottom() - y_)));
            y_ = std::max(y_, bodyBottom_);
            break;
        }
        std::vector<Primitive> now, later;
        for (Primitive& p : prims) {
            const int top = p.box.top();
            const int bottom = p.kind == Primitive::Kind::Line
                                   ? std::max(p.box.top(), p.box.bottom())
                                   : top + p.box.height();
            if (bottom <= avail) {
                now.push_back(std::move(p));
            } else if (top >= avail) {
                p.box.translate(0, -avail);
                if (!p.clipRect.isEmpty()) p.clipRect.translate(0, -avail);
                later.push_back(std::move(p));
            } else if (p.kind == Primitive::Kind::Text && p.lines.size() > 1) {
                int fit = p.lineHeight > 0 ? (avail - top) / p.lineHeight : 0;
                if (fit <= 0 && top == 0) fit = 1;  // at least one line per page
                fit = std::min<int>(fit, p.lines.size());
                Primitive head = p;
                head.lines = p.lines.mid(0, fit);
                head.lineX.assign(p.lineX.begin(), p.lineX.begin() + fit);
                head.box.setHeight(fit * p.lineHeight);
                head.clipRect = {};
                if (fit > 0) now.push_back(std::move(head));
                Primitive tail = p;
                tail.lines = p.lines.mid(fit);
                tail.lineX.assign(p.lineX.begin() + fit, p.lineX.end());
                tail.box = QRect(p.box.left(), std::max(0, top + fit * p.lineHeight - avail),
                                 p.box.width(), static_cast<int>(tail.lines.size()) * p.lineHeight);
                tail.clipRect = {};
                if (!tail.lines.isEmpty()) later.push_back(std::move(tail));
            } else {
                // Cut at the page's bottom.
                p.clipRect = QRect(p.box.left() - p.penWidth, top,
                                   p.box.width() + 2 * p.penWidth + 1, avail - top);
                now.push_back(std::move(p));
            }
        }
        put(now, y_);
        y_ += avail;
        remaining -= avail;
        for (const Primitive& p : later)
            remaining = std::max(remaining, p.box.top() + p.box.height());
        prims = std::move(later);
        if (remaining <= 0) break;
        closePage();
        openPage();
    }
    pageFresh_ = false;
}

void LayoutRun::placeBand(Frame& f, Band& band, bool repeatedHeader, int rowIndex) {
    if (band.beforePrint) {
        EventContext ctx(main_, *f.report, doc_->pageCount());
        band.beforePrint(ctx, band);
    }
    if (!band.visible) return;
    std::vector<const Item*> subs;
    for (const Item& it : band.items)
        if (it.kind == ItemKind::SubReport && it.visible && it.subReport) subs.push_back(&it);
    if (subs.empty()) {
        std::vector<const Item*> items;
        items.reserve(band.items.size());
        for (const Item& it : band.items) items.push_back(&it);
        if (band.items.empty() && band.height <= 0) return;
        // Values printed only when they change but again at a page's top: when this band is
        // what starts the page, it is measured again there.
        const bool reprints = std::any_of(band.items.begin(), band.items.end(), [](const Item& it) {
            return it.printOnlyWhenChanged && it.reprintOnNewPage;
        });
        std::unordered_map<const Item*, QString> before;
        if (reprints) before = f.lastPrinted;
        Measured m = measure(f, band, items, band.height, rowIndex);
        if (reprints && !repeatedHeader && !pageFresh_ && y_ + m.height > bodyBottom_) {
            pageBreak();
            f.lastPrinted = std::move(before);
            m = measure(f, band, items, band.height, rowIndex);
        }
        placeMeasured(std::move(m), repeatedHeader);
        return;
    }
    // A band with sub-reports: what lies above the first sub-report, then each sub-report's
    // whole flow (the next one following the previous with the designed gap), then the rest.
    const int firstTop = subs.front()->top;
    std::vector<const Item*> head, tail;
    const Item* last = subs.back();
    const int lastEnd = last->top + last->height;
    for (const Item& it : band.items) {
        if (it.kind == ItemKind::SubReport) continue;
        (it.top < firstTop ? head : tail).push_back(&it);
    }
    Measured headPart = measure(f, band, head, firstTop, rowIndex);
    headPart.height = std::max(headPart.height, firstTop);
    placeMeasured(std::move(headPart), repeatedHeader);
    int designEnd = firstTop;
    for (const Item* sub : subs) {
        const int gap = std::max(0, sub->top - designEnd);
        if (gap > 0) {
            if (y_ + gap > bodyBottom_)
                pageBreak();
            else
                y_ += gap;
        }
        const int width = sub->width > 0 ? sub->width : f.width - sub->left;
        Frame child;
        initFrame(child, *sub->subReport, f.x + sub->left, width, f.depth + 1);
        frames_.push_back(&child);
        struct Pop {
            std::vector<Frame*>& v;
            ~Pop() { v.pop_back(); }
        } pop{frames_};
        runFrame(child);
        designEnd = sub->top + sub->height;
    }
    if (!tail.empty() || band.height > lastEnd)
        placeMeasured(measure(f, band, tail, std::max(0, band.height - lastEnd), -1, lastEnd),
                      false);
}

}  // namespace

ReportLayout::ReportLayout(Report& report) : report_(report) {}

double ReportLayout::now() {
    const QDateTime t = QDateTime::currentDateTime();
    const qint64 days = QDate(1899, 12, 30).daysTo(t.date());
    return static_cast<double>(days) + t.time().msecsSinceStartOfDay() / 86400000.0;
}

std::shared_ptr<Document> ReportLayout::run() {
    LayoutRun run(report_, locale_, hasPrintDateTime_ ? printDateTime_ : now(), progress_);
    return run.run();
}

}  // namespace report

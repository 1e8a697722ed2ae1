#pragma once

#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QXmlStreamReader>
#include <cmath>
#include <map>
#include <optional>
#include <ostream>
#include <utility>

// QString and QStringList in test failure messages.
inline void PrintTo(const QString& s, std::ostream* out) { *out << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList& list, std::ostream* out) {
    *out << '{';
    for (const QString& s : list) *out << "\n  \"" << s.toStdString() << '"';
    *out << " }";
}

// Reads a written workbook back the way a spreadsheet program would: unzips its parts and
// parses the sheet XML (shared or inline strings, number formats of the cells' styles).
class XlsxReader {
public:
    struct Cell {
        QString type;    // the XML's t attribute: "" (number), "s", "inlineStr", "str", ...
        QString value;   // the number as written, or the resolved text
        QString format;  // the number format code of the cell's style ("" for General)
    };

    explicit XlsxReader(const QString& file) : file_(file) {
        ok_ = QProcess::execute("unzip", {"-tqq", file_}) == 0;
        if (!ok_) return;
        readSharedStrings();
        readStyles();
        readSheetNames();
    }

    bool ok() const { return ok_; }
    const QStringList& sheetNames() const { return sheetNames_; }

    // Cells of the n-th sheet (0-based), by reference such as "A1".
    std::map<QString, Cell> cells(int sheet) const {
        std::map<QString, Cell> out;
        QXmlStreamReader xml(part(sheetPart(sheet)));
        QString ref, type, value, format;
        bool inCell = false;
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isStartElement() && xml.name() == u"c") {
                inCell = true;
                ref = xml.attributes().value("r").toString();
                type = xml.attributes().value("t").toString();
                const QString style = xml.attributes().value("s").toString();
                format = style.isEmpty() ? QString() : xfFormats_.value(style.toInt());
                value.clear();
            } else if (inCell && xml.isStartElement() &&
                       (xml.name() == u"v" || xml.name() == u"t")) {
                value += xml.readElementText();
            } else if (xml.isEndElement() && xml.name() == u"c") {
                inCell = false;
                if (type == "s") value = shared_.value(value.toInt());
                if (type == "s" || type == "inlineStr") value = unescaped(value);
                out[ref] = {type, value, format};
            }
        }
        return out;
    }

    // Widths of the columns the sheet sets, in characters, by 1-based column number. The file
    // stores each with the cell padding of 5 pixels at 7 pixels a character added.
    std::map<int, double> columnWidths(int sheet) const {
        std::map<int, double> out;
        QXmlStreamReader xml(part(sheetPart(sheet)));
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isStartElement() && xml.name() == u"col") {
                const int min = xml.attributes().value("min").toInt();
                const int max = xml.attributes().value("max").toInt();
                const double stored = xml.attributes().value("width").toDouble();
                const double width = std::round((stored - 5.0 / 7.0) * 100) / 100;
                for (int c = min; c <= max; ++c) out[c] = width;
            }
        }
        return out;
    }

    QByteArray part(const QString& name) const {
        QProcess unzip;
        unzip.start("unzip", {"-p", file_, name});
        unzip.waitForFinished(60000);
        return unzip.readAllStandardOutput();
    }

    // Texts carry characters XML cannot hold as "_xHHHH_" (an underscore itself as "_x005F").
    static QString unescaped(const QString& text) {
        static const QRegularExpression escape("_x([0-9A-Fa-f]{4})_");
        QString out;
        qsizetype last = 0;
        for (auto it = escape.globalMatch(text); it.hasNext();) {
            const auto m = it.next();
            out += text.mid(last, m.capturedStart() - last);
            out += QChar(m.captured(1).toUShort(nullptr, 16));
            last = m.capturedEnd();
        }
        return out + text.mid(last);
    }

private:
    QString sheetPart(int sheet) const {
        return QStringLiteral("xl/worksheets/sheet%1.xml").arg(sheet + 1);
    }
    void readSharedStrings() {
        QXmlStreamReader xml(part("xl/sharedStrings.xml"));
        QString current;
        bool inItem = false;
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isStartElement() && xml.name() == u"si") {
                inItem = true;
                current.clear();
            } else if (inItem && xml.isStartElement() && xml.name() == u"t") {
                current += xml.readElementText();
            } else if (xml.isEndElement() && xml.name() == u"si") {
                inItem = false;
                shared_ << current;
            }
        }
    }
    void readStyles() {
        QMap<int, QString> codes{{14, "mm-dd-yy"}, {22, "m/d/yy h:mm"}};
        QXmlStreamReader xml(part("xl/styles.xml"));
        bool inXfs = false;
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isStartElement() && xml.name() == u"numFmt")
                codes[xml.attributes().value("numFmtId").toInt()] =
                    xml.attributes().value("formatCode").toString();
            else if (xml.isStartElement() && xml.name() == u"cellXfs")
                inXfs = true;
            else if (xml.isEndElement() && xml.name() == u"cellXfs")
                inXfs = false;
            else if (inXfs && xml.isStartElement() && xml.name() == u"xf")
                xfFormats_ << codes.value(xml.attributes().value("numFmtId").toInt());
        }
    }
    void readSheetNames() {
        QXmlStreamReader xml(part("xl/workbook.xml"));
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isStartElement() && xml.name() == u"sheet")
                sheetNames_ << xml.attributes().value("name").toString();
        }
    }

    QString file_;
    bool ok_ = false;
    QStringList shared_;
    QStringList xfFormats_;
    QStringList sheetNames_;
};

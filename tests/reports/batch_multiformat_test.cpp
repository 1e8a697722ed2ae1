// ctb-host render with several formats in one call, over the income statement's fixture: one
// file per format for every combination, the same files single-format calls write, refusals
// before anything runs, and no file of a combination that failed.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "../forms/xlsx_reader.h"
#include "ctb_host_render.h"

namespace {

using namespace ctb_host_render;

// A laid-out text with the footer's printing time ("Emissão:", then day and minute) blanked.
QByteArray withoutPrintingTime(const QByteArray& text) {
    static const QRegularExpression time(
        QString::fromUtf8("(Emissão:\t)\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d"));
    QString masked = QString::fromUtf8(text);
    masked.replace(time, QStringLiteral("\\1<time>"));
    // every page's footer had its time, in the form expected
    const QString label = QString::fromUtf8("Emissão:");
    EXPECT_GT(masked.count(label), 0);
    EXPECT_EQ(masked.count(label + QStringLiteral("\t<time>")), masked.count(label));
    return masked.toUtf8();
}

// The first page of a PDF as pdftotext reads it; empty when it does not open.
QString pdfText(const QString& path) {
    const QString pdftotext = QStandardPaths::findExecutable("pdftotext");
    if (pdftotext.isEmpty()) return QStringLiteral("<pdftotext is missing>");
    QProcess extract;
    extract.start(pdftotext, {"-l", "1", path, "-"});
    if (!extract.waitForFinished(60000) || extract.exitCode() != 0) return {};
    return QString::fromUtf8(extract.readAllStandardOutput());
}

// Every file and folder under `root`, hidden ones too, relative to it, sorted.
QStringList everything(const QString& root) {
    QStringList found;
    const QDir dir(root);
    for (const QFileInfo& info :
         dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name)) {
        found << info.fileName() + (info.isDir() ? "/" : "");
        if (info.isDir())
            for (const QString& inner : everything(info.absoluteFilePath()))
                found << info.fileName() + "/" + inner;
    }
    return found;
}

class CtbHostRenderFormats : public RenderTest {
protected:
    QStringList selection(const char* companies, const char* dates) const {
        return {"CTB003", "--db", db, "--company", companies, "--date", dates};
    }
};

TEST_F(CtbHostRenderFormats, PdfAndTextOfTwoDatesInOneCallEqualTwoSingleFormatCalls) {
    const QString both = out.filePath("both"), single = out.filePath("single");
    const Outcome run =
        render(selection("1", "2024-01-31,2024-03-15") +
               QStringList{"--pdf", both + "/{report}-{date}.pdf", "--txt", both + "/{date}.txt"});
    ASSERT_EQ(run.status, 0) << run.errors.toStdString();
    EXPECT_EQ(everything(both), (QStringList{"2024-01-31.txt", "2024-03-15.txt",
                                             "CTB003-2024-01-31.pdf", "CTB003-2024-03-15.pdf"}));
    // A progress line per file, in the order the formats were given.
    const QStringList steps = {
        "[1/4] CTB003 empresa 1 2024-01-31 -> " + both + "/CTB003-2024-01-31.pdf",
        "[2/4] CTB003 empresa 1 2024-01-31 -> " + both + "/2024-01-31.txt",
        "[3/4] CTB003 empresa 1 2024-03-15 -> " + both + "/CTB003-2024-03-15.pdf",
        "[4/4] CTB003 empresa 1 2024-03-15 -> " + both + "/2024-03-15.txt",
    };
    qsizetype at = 0;
    for (const QString& step : steps) {
        const qsizetype found = run.errors.indexOf(step, at);
        EXPECT_GE(found, at) << step.toStdString() << "\n" << run.errors.toStdString();
        at = std::max(at, found);
    }

    for (const char* date : {"2024-01-31", "2024-03-15"}) {
        SCOPED_TRACE(date);
        ASSERT_EQ(render(selection("1", date) + QStringList{"--txt", single + "/" + date + ".txt"})
                      .status,
                  0);
        const QByteArray text = fileBytes(both + "/" + date + ".txt");
        EXPECT_FALSE(text.isEmpty());
        // The runs may fall in different minutes: the printing time is the only line allowed to
        // differ.
        EXPECT_EQ(withoutPrintingTime(text),
                  withoutPrintingTime(fileBytes(single + "/" + date + ".txt")));
        // The PDF opens and shows the statement laid out for that date.
        const QString pdf = pdfText(both + "/CTB003-" + date + ".pdf");
        EXPECT_TRUE(pdf.contains(QString::fromUtf8("Demonstrativo do Resultado do Exercício")))
            << pdf.toStdString();
        const QString day = QString::fromLatin1(date);
        const QString printed = day.mid(8, 2) + "/" + day.mid(5, 2) + "/" + day.left(4);
        EXPECT_TRUE(pdf.contains(printed)) << printed.toStdString() << "\n" << pdf.toStdString();
        EXPECT_TRUE(text.contains(printed.toUtf8()));
    }
}

TEST_F(CtbHostRenderFormats, CombinationWithoutDataWritesNoneOfItsFilesTheOthersAll) {
    // Company 2 has no statement data in January: exit status 3, its message once, both files
    // of company 1 written (the workbook complete, with its four sheets).
    const QString pack = out.filePath("pack");
    const Outcome run =
        render(selection("1,2", "2024-01-31") +
               QStringList{"--txt", pack + "/{company}.txt", "--xlsx", pack + "/{company}.xlsx"});
    EXPECT_EQ(run.status, 3) << run.errors.toStdString();
    EXPECT_EQ(everything(pack), (QStringList{"1.txt", "1.xlsx"}));
    EXPECT_EQ(run.errors.count("CTB003 empresa 2 2024-01-31: Atenção! Não há dados"), 1)
        << run.errors.toStdString();
    EXPECT_TRUE(run.errors.contains("[4/4] CTB003 empresa 2 2024-01-31 -> " + pack + "/2.xlsx"));
    XlsxReader workbook(pack + "/1.xlsx");
    ASSERT_TRUE(workbook.ok());
    EXPECT_EQ(workbook.sheetNames().size(), 4);
    EXPECT_TRUE(fileBytes(pack + "/1.txt").contains("Data Base:\t31/01/2024"));
}

// Refused while reading the command line: nothing runs, nothing is written.
TEST_F(CtbHostRenderFormats, SameFormatTwiceOrOneFileForTwoFormatsRefusedBeforeAnything) {
    struct Case {
        const char* name;
        const char* companies;
        QStringList outputs;  // after the selection
        const char* language;
        QString message;
    };
    const QString o = out.path();
    const Case cases[] = {
        {"pdf twice",
         "1",
         {"--pdf", o + "/a/{date}.pdf", "--txt", o + "/b/{date}.txt", "--pdf", o + "/c/{date}.pdf"},
         "1",
         "--pdf indicado duas vezes: cada formato de saída no máximo uma vez"},
        {"txt twice, same pattern",
         "1",
         {"--txt", o + "/{date}.txt", "--txt", o + "/{date}.txt"},
         "3",
         "--txt given twice: each output format at most once"},
        {"xlsx twice, Spanish",
         "1",
         {"--xlsx", o + "/{date}.a", "--xlsx", o + "/{date}.b"},
         "2",
         "--xlsx indicado dos veces: cada formato de salida como máximo una vez"},
        {"pdf and txt into one file",
         "1",
         {"--pdf", o + "/{date}.out", "--txt", o + "/{date}.out"},
         "1",
         "--pdf e --txt gravariam o mesmo arquivo " + o +
             "/2024-01-31.out: dê a cada formato o "
             "seu MODELO"},
        // The same file written another way is still the same file.
        {"txt and xlsx into one file through a detour",
         "1",
         {"--txt", o + "/{date}.out", "--xlsx", o + "/sub/../{date}.out"},
         "3",
         "--txt and --xlsx would write the same file " + o + "/2024-01-31.out"},
        // Company 1's text would overwrite company 2's PDF: PDFs 11-, 21-; texts 21-, 22-.
        {"one format's file of another combination",
         "1,2",
         {"--pdf", o + "/{company}1-{date}.out", "--txt", o + "/2{company}-{date}.out"},
         "2",
         "--pdf y --txt grabarían el mismo archivo " + o + "/21-2024-01-31.out"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome run = render(selection(c.companies, "2024-01-31,2024-03-15") + c.outputs +
                                   QStringList{"--language", c.language});
        EXPECT_EQ(run.status, 1);
        EXPECT_TRUE(run.errors.contains(c.message)) << run.errors.toStdString();
        EXPECT_FALSE(run.errors.contains("[1/")) << "nothing runs";
        EXPECT_EQ(everything(o), QStringList()) << "nothing is written";
    }
}

// A file of a combination that cannot be written: exit status 1, and none of the combination's
// other files appears either.
TEST_F(CtbHostRenderFormats, CombinationFailingInOneFormatLeavesNoneOfItsFiles) {
    struct Case {
        const char* name;
        QStringList outputs;  // "BUSY" is a folder where the file should go
    };
    const Case cases[] = {
        {"pdf target a folder", {"--txt", "s.txt", "--xlsx", "s.xlsx", "--pdf", "BUSY"}},
        {"txt target a folder", {"--pdf", "s.pdf", "--txt", "BUSY"}},
        {"xlsx target a folder", {"--pdf", "s.pdf", "--txt", "s.txt", "--xlsx", "BUSY"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        ASSERT_TRUE(QDir().mkpath(dir.filePath("BUSY")));
        QStringList outputs;
        for (const QString& item : c.outputs)
            outputs << (item.startsWith("--") ? item : dir.filePath(item));
        const Outcome run = render(selection("1", "2024-03-15") + outputs);
        EXPECT_EQ(run.status, 1) << run.errors.toStdString();
        EXPECT_TRUE(run.errors.contains("Não foi possível gravar o arquivo"))
            << run.errors.toStdString();
        EXPECT_EQ(everything(dir.path()), QStringList{"BUSY/"});
    }
}

}  // namespace

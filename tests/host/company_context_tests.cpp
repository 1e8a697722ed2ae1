/*
 * Checks the host's company functions against a SuiteDatabase that a data module borrows through
 * DBSync: the company name, the current company's logo, the current company, the user and the
 * server clock. Attached sets up that borrowing. The host functions are called with no module
 * passed, so they reach whatever connection the module holds. The tests that close the handle, or
 * build no Attached, show how the functions behave without a connection.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <cmath>

#include "engine/database_error.h"
#include "engine/date_time.h"
#include "engine/sqlite/sqlite_connection.h"
#include "host/company_context.h"
#include "host/data_module_library.h"
#include "suite_database.h"

namespace {

using engine::Value;

// A suite database lent to a data module, as after DBSync.
struct Attached {
    Attached() : dm(host::DeploymentSettings::fromText(""), "/nonexistent") {
        dm.DBSync(db.handle());
    }
    void setCompany(double code) {
        // SET_EMPRESA takes the code as a float bound to E and makes it the session's current
        // company, which EmpresaAtual and LogotipoEmpresa then read.
        db.run("BEGIN TAVRO.PKG_TAVRO.SET_EMPRESA(:e); END;", {{"E", Value::fromFloat(code)}});
    }
    SuiteDatabase db;
    host::TDataModule_Library dm;
};

TEST(NomeEmpresa, NamesInCapitalsAccentsUnchangedAndTheAllCompaniesText) {
    Attached a;
    a.db.addCompany(1, "padaria são joão ltda");
    a.db.addCompany(2, "Comércio de Peças Ýpsilon");
    struct Case {
        double code;
        const char* expected;
    };
    // Only unaccented letters are upper-cased, so ã and é stay as they are; an unknown code gives
    // an empty name, and 0 or any negative code gives the all-companies text.
    const Case cases[] = {
        {1, "PADARIA SãO JOãO LTDA"},
        {2, "COMéRCIO DE PEçAS ÝPSILON"},
        {99, ""},
        {0, "<Todas>"},
        {-5, "<Todas>"},
    };
    for (const auto& c : cases) EXPECT_EQ(host::NomeEmpresa(c.code), c.expected) << c.code;
}

TEST(NomeEmpresa, ZeroOrNegativeNeverAsksTheDatabase) {
    // No component holds the alias at all: any query would fail.
    EXPECT_EQ(host::NomeEmpresa(0), "<Todas>");
    EXPECT_EQ(host::NomeEmpresa(-5), "<Todas>");
    // With no Attached there is no connection to use, so only the positive code reaches the
    // database, and it fails.
    EXPECT_THROW(host::NomeEmpresa(1), engine::DatabaseError);
}

engine::Blob encoded(const QImage& image, const char* format) {
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return engine::Blob(data.begin(), data.end());
}

TEST(LogotipoEmpresa, TheCurrentCompanysBitmapOrNothingNeverAFailure) {
    QImage picture(9, 4, QImage::Format_RGB32);
    picture.fill(QColor(0, 90, 30));
    const engine::Blob bmp = encoded(picture, "BMP");
    // Four leading bytes, then the bitmap's length in little-endian order, then the bitmap itself:
    // a 150-byte bitmap would give 1,0,0,1,150,0,0,0 before its data.
    engine::Blob withHeader = {1, 0, 0, 1};
    const auto n = static_cast<std::uint32_t>(bmp.size());
    for (int i = 0; i < 4; ++i) withHeader.push_back(static_cast<std::uint8_t>(n >> (8 * i)));
    withHeader.insert(withHeader.end(), bmp.begin(), bmp.end());

    Attached a;
    a.db.addCompany(1, "Plain", Value::fromBlob(bmp));
    a.db.addCompany(2, "Header", Value::fromBlob(withHeader));
    a.db.addCompany(3, "Png", Value::fromBlob(encoded(picture, "PNG")));
    a.db.addCompany(4, "Jpeg", Value::fromBlob(encoded(picture, "JPG")));
    a.db.addCompany(5, "No logo");

    EXPECT_FALSE(host::LogotipoEmpresa().has_value());  // no current company yet
    struct Case {
        int company;
        bool bitmap;
    };
    // Only bitmaps, bare or behind the header, come back, at the picture's 9 by 4 size; PNG, JPEG,
    // no logo and the unknown company 77 give nothing.
    const Case cases[] = {{1, true}, {2, true}, {3, false}, {4, false}, {5, false}, {77, false}};
    for (const auto& c : cases) {
        a.setCompany(c.company);
        const auto logo = host::LogotipoEmpresa();
        EXPECT_EQ(logo.has_value(), c.bitmap) << c.company;
        if (logo) EXPECT_EQ(logo->size(), picture.size()) << c.company;
    }
    // A lost connection is absorbed as well.
    a.db.closeHandle();
    EXPECT_FALSE(host::LogotipoEmpresa().has_value());
}

TEST(CompanyContext, CurrentCompanyUserAndServerClock) {
    Attached a;
    EXPECT_EQ(host::EmpresaAtual(), 0);  // the server has none: null reads as 0
    a.setCompany(3);
    EXPECT_EQ(host::EmpresaAtual(), 3);
    EXPECT_EQ(host::UsuarioAtual(), "TESTE");

    // Offsets are in days, so one hour is 1/24 and the tolerance of hour/6 is ten minutes.
    const double hour = 1.0 / 24;
    engine::sqlite::SqliteConnection::setClockOffsetDays(5 * hour);
    const double server = host::DataHoraServidor();
    // The offset is reset at once so it does not shift the server clock for the other tests.
    engine::sqlite::SqliteConnection::setClockOffsetDays(0);
    // Five hours ahead of this machine's clock, give or take the time the query took.
    EXPECT_NEAR(server - engine::DateTime::nowLocal(), 5 * hour, hour / 6);
}

TEST(CompanyContext, DatabaseErrorsReachTheCaller) {
    Attached a;
    a.db.closeHandle();  // the component forgets it and would connect with empty parameters
    EXPECT_THROW(host::UsuarioAtual(), engine::DatabaseError);
    EXPECT_THROW(host::EmpresaAtual(), engine::DatabaseError);
    EXPECT_THROW(host::DataHoraServidor(), engine::DatabaseError);
    EXPECT_THROW(host::NomeEmpresa(1), engine::DatabaseError);
}

}  // namespace

#include "host/company_context.h"

#include "engine/query.h"
#include "engine/text_rules.h"

namespace host {
namespace {

std::uint32_t le16(const engine::Blob& b, std::size_t at) {
    return static_cast<std::uint32_t>(b[at]) | static_cast<std::uint32_t>(b[at + 1]) << 8;
}

std::uint32_t le32(const engine::Blob& b, std::size_t at) {
    return le16(b, at) | le16(b, at + 2) << 16;
}

}  // namespace

std::string NomeEmpresa(double CodigoEmpresa) {
    if (CodigoEmpresa <= 0) return "<Todas>";
    engine::Query q("Data_Base");
    q.addSql("select RAZAO_SOCIAL NOME from TAVRO_FIS.EMPRESA WHERE Codigo_Empresa=:empresa");
    q.paramByName("empresa").setFloat(CodigoEmpresa);
    q.open();
    return q.eof() ? std::string() : engine::upperAscii(q.fieldByName("NOME").asString());
}

std::optional<QImage> bitmapFromLogo(const engine::Blob& blob) {
    std::size_t offset = 0;
    if (blob.size() >= 8 && le16(blob, 0) == 1 && le16(blob, 2) == 0x0100 &&
        le32(blob, 4) == blob.size() - 8)
        offset = 8;
    QImage image;
    const auto* data = reinterpret_cast<const uchar*>(blob.data()) + offset;
    if (!image.loadFromData(data, static_cast<int>(blob.size() - offset), "BMP")) return {};
    return image;
}

std::optional<QImage> LogotipoEmpresa() {
    try {
        engine::Query q("Data_Base");
        q.addSql("SELECT LOGOTIPO FROM TAVRO_FIS.EMPRESA");
        q.addSql(" WHERE CODIGO_EMPRESA = TAVRO.PKG_TAVRO.GET_EMPRESA");
        q.open();
        if (q.eof()) return {};
        const engine::Field& logo = q.fieldByName("LOGOTIPO");
        if (logo.isNull()) return {};
        return bitmapFromLogo(logo.asBlob());
    } catch (...) {
        // A report without its logo still prints.
        return {};
    }
}

std::string UsuarioAtual() {
    engine::Query q("Data_Base");
    q.addSql("select user \"USER\" from dual");
    q.open();
    return q.eof() ? std::string() : q.fieldByName("USER").asString();
}

std::int32_t EmpresaAtual() {
    engine::Query q("Data_Base");
    q.addSql("select TAVRO.PKG_TAVRO.Get_Empresa EMPRESA from dual");
    q.open();
    if (q.eof()) return 0;
    const engine::Field& f = q.fieldByName("EMPRESA");
    return f.isNull() ? 0 : static_cast<std::int32_t>(f.asInteger());
}

double DataHoraServidor() {
    engine::Query q("Data_Base");
    q.addSql("SELECT SYSDATE \"Data\" FROM DUAL");
    q.open();
    return q.fieldByName("Data").asDateTime();
}

}  // namespace host

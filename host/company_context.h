#pragma once

#include <QImage>
#include <cstdint>
#include <optional>
#include <string>

#include "engine/value.h"

namespace host {

// The company context of the server session, read over the shared alias: one round trip each,
// nothing kept between calls.

// Legal name of a company with a-z raised to capitals (nothing else changes); "<Todas>" for 0 or
// a negative code without asking the database; empty when there is no such company.
std::string NomeEmpresa(double CodigoEmpresa);
// The current company's logo; none when there is no row, no logo, or no readable bitmap.
// Never fails.
std::optional<QImage> LogotipoEmpresa();
// The database user of the connection.
std::string UsuarioAtual();
// The session's current company; 0 when the server has none.
std::int32_t EmpresaAtual();
// The server's clock (day count, time of day as the fraction).
double DataHoraServidor();

// A logo blob as a bitmap: an 8-byte header (count 1, type 0x0100, size = length - 8, little
// endian) is skipped when every field matches; only the BMP format is read.
std::optional<QImage> bitmapFromLogo(const engine::Blob& blob);

}  // namespace host

/*
 * Holds every user-facing text of the host as triples of UTF-8 strings, one per language, chosen
 * when in() is called. Texts with %1, %2 and so on are filled by the caller with QString::arg, so
 * all three strings of a text must keep the same markers. The two help texts rely on their first
 * blank line to separate the usage lines from the rest, because refusals show only that first
 * part.
 */
#pragma once

#include <QString>

// A text of the host program in the suite's three languages (1 Portuguese, 2 Spanish,
// 3 English): its window, its messages and its help all speak the language of the session.
struct HostText {
    // Each field is a UTF-8 literal decoded by QString::fromUtf8, so the accented letters of the
    // Portuguese and Spanish texts must stay UTF-8 encoded.
    const char* pt;
    const char* es;
    const char* en;

    // The text in `language`; Portuguese for any other number.
    QString in(int language) const {
        // Any number other than 2 or 3, e.g. 0 or 4, gives the Portuguese text, so a wrong
        // language never yields an empty string.
        return QString::fromUtf8(language == 2 ? es : language == 3 ? en : pt);
    }
};

namespace host_text {

// The window.
inline constexpr HostText kWindowTitle = {"Tavro - Contabilidade", "Tavro - Contabilidad",
                                          "Tavro - Accounting"};
// None of the window labels from here to kExit takes an argument.
inline constexpr HostText kHeading = {"Relatórios contábeis", "Informes contables",
                                      "Accounting reports"};
// The code in parentheses, here and in kBalance, is one of the report codes that kRenderHelp lists
// for render.
inline constexpr HostText kIncome = {"Demonstrativo do Resultado do Exercício (CTB003)",
                                     "Estado de resultados (CTB003)", "Income statement (CTB003)"};
inline constexpr HostText kBalance = {"Balanço Patrimonial (Financeiro) (CTB004)",
                                      "Balance general (financiero) (CTB004)",
                                      "Financial balance sheet (CTB004)"};
inline constexpr HostText kModal = {"Abrir (modal)", "Abrir (modal)", "Open (modal)"};
inline constexpr HostText kModeless = {"Abrir (não modal)", "Abrir (no modal)", "Open (non-modal)"};
inline constexpr HostText kLanguage = {"Idioma:", "Idioma:", "Language:"};
inline constexpr HostText kExit = {"Sair", "Salir", "Exit"};
// Takes three values in order: the database, the user and the company.
inline constexpr HostText kContext = {"Banco: %1   Usuário: %2   Empresa: %3",
                                      "Base: %1   Usuario: %2   Empresa: %3",
                                      "Database: %1   User: %2   Company: %3"};
// Neither this nor kAttachFailed has markers; they are shown as they stand.
inline constexpr HostText kReportFailed = {"O relatório não pôde ser aberto.",
                                           "No se pudo abrir el informe.",
                                           "The report could not be opened."};
inline constexpr HostText kAttachFailed = {"O módulo de relatórios não pôde usar a conexão.",
                                           "El módulo de informes no pudo usar la conexión.",
                                           "The report module could not use the connection."};

// The command line.
inline constexpr HostText kHelp = {
    "uso: ctb-host [BANCO] [--language N]\n"
    "     ctb-host render RELATÓRIO... --db ARQUIVO ...   (ctb-host render --help)\n"
    "\n"
    "O programa principal da suíte para o módulo de relatórios: abre o banco de dados BANCO\n"
    "(sem ele, o banco de demonstração da pasta de dados do usuário, criado na primeira vez)\n"
    "com o acesso do arquivo de configurações ao lado dele (o nome do banco com a extensão\n"
    ".settings: USER NAME=, PASSWORD=, ROLE PASSWORD=, DEFAULT COMPANY=), carrega o módulo e\n"
    "mostra a janela dos dois demonstrativos.\n"
    "\n"
    "Opções:\n"
    "  --language N   idioma da janela, das mensagens e dos relatórios: 1 português,\n"
    "                 2 espanhol, 3 inglês (padrão 1)\n"
    "  -h, --help     mostra esta ajuda\n",
    "uso: ctb-host [BASE] [--language N]\n"
    "     ctb-host render INFORME... --db ARCHIVO ...   (ctb-host render --help)\n"
    "\n"
    "El programa principal de la suite para el módulo de informes: abre la base de datos BASE\n"
    "(sin ella, la base de demostración de la carpeta de datos del usuario, creada la primera\n"
    "vez) con el acceso del archivo de configuración junto a ella (el nombre de la base con la\n"
    "extensión .settings: USER NAME=, PASSWORD=, ROLE PASSWORD=, DEFAULT COMPANY=), carga el\n"
    "módulo y muestra la ventana de los dos estados.\n"
    "\n"
    "Opciones:\n"
    "  --language N   idioma de la ventana, los mensajes y los informes: 1 portugués,\n"
    "                 2 español, 3 inglés (por omisión 1)\n"
    "  -h, --help     muestra esta ayuda\n",
    "usage: ctb-host [DATABASE] [--language N]\n"
    "       ctb-host render REPORT... --db FILE ...   (ctb-host render --help)\n"
    "\n"
    "The suite's main program for the report module: opens the database DATABASE (without\n"
    "one, the demo database in the user's data folder, created the first time) with the login\n"
    "in the settings file beside it (the database's name with the extension .settings:\n"
    "USER NAME=, PASSWORD=, ROLE PASSWORD=, DEFAULT COMPANY=), loads the module and shows the\n"
    "window of the two statements.\n"
    "\n"
    "Options:\n"
    "  --language N   language of the window, the messages and the reports: 1 Portuguese,\n"
    "                 2 Spanish, 3 English (default 1)\n"
    "  -h, --help     show this help\n"};
// HostOptions shows all of it for render --help and, on a render error, only the part before the
// first blank line, its three usage lines; like kHelp, each language must keep that blank line
// right after the usage.
inline constexpr HostText kRenderHelp = {
    "uso: ctb-host render RELATÓRIO... --db ARQUIVO --company N[,N...] --date AAAA-MM-DD[,...]\n"
    "                [--cost-objects] [--language 1|2|3]\n"
    "                [--pdf MODELO] [--txt MODELO] [--xlsx MODELO]\n"
    "\n"
    "Gera cada relatório x empresa x data sem janela, num arquivo por formato pedido (ao menos\n"
    "um; cada formato uma vez; o relatório roda uma só vez para todos eles).\n"
    "RELATÓRIO: CTB003, CTB004.\n"
    "MODELO nomeia os arquivos com {report}, {company} e {date}\n"
    "(por exemplo pack/{report}-{company}-{date}.pdf); as pastas são criadas.\n"
    "Saída: 0 todos os arquivos gravados, 3 uma combinação sem dados, 1 outra falha.\n",
    "uso: ctb-host render INFORME... --db ARCHIVO --company N[,N...] --date AAAA-MM-DD[,...]\n"
    "                [--cost-objects] [--language 1|2|3]\n"
    "                [--pdf MODELO] [--txt MODELO] [--xlsx MODELO]\n"
    "\n"
    "Genera cada informe x empresa x fecha sin ventana, en un archivo por formato pedido (al\n"
    "menos uno; cada formato una vez; el informe se ejecuta una sola vez para todos ellos).\n"
    "INFORME: CTB003, CTB004.\n"
    "MODELO nombra los archivos con {report}, {company} y {date}\n"
    "(por ejemplo pack/{report}-{company}-{date}.pdf); las carpetas se crean.\n"
    "Salida: 0 todos los archivos grabados, 3 una combinación sin datos, 1 otra falla.\n",
    "usage: ctb-host render REPORT... --db FILE --company N[,N...] --date YYYY-MM-DD[,...]\n"
    "                [--cost-objects] [--language 1|2|3]\n"
    "                [--pdf PATTERN] [--txt PATTERN] [--xlsx PATTERN]\n"
    "\n"
    "Renders every report x company x date without a window, into one file per format asked\n"
    "(at least one; each format once; the report runs once for all of them).\n"
    "REPORT: CTB003, CTB004. PATTERN names the files with {report}, {company} and {date}\n"
    "(e.g. pack/{report}-{company}-{date}.pdf); folders in it are created.\n"
    "Exit status: 0 every file written, 3 a combination had no data, 1 any other failure.\n"};
// %1 is the refused value as typed, e.g. "invalid language: 9 (1, 2 or 3)"; used both by
// HostOptions and by BatchRenderCommand::parse.
inline constexpr HostText kBadLanguage = {"idioma inválido: %1 (1, 2 ou 3)",
                                          "idioma no válido: %1 (1, 2 o 3)",
                                          "invalid language: %1 (1, 2 or 3)"};
// %1 is the option name; HostOptions passes --language, parse passes the option as typed.
inline constexpr HostText kNeedsValue = {"%1 precisa de um valor", "%1 necesita un valor",
                                         "%1 needs a value"};
// %1 is the whole argument, so a mistyped "--pfd" is shown as given.
inline constexpr HostText kUnknownOption = {"opção desconhecida: %1", "opción desconocida: %1",
                                            "unknown option: %1"};
// Used when a second positional argument follows the database on the window's command line.
inline constexpr HostText kExtraArgument = {"argumento a mais: %1", "argumento de más: %1",
                                            "unexpected argument: %1"};

// Start-up.
inline constexpr HostText kNoDisplay = {
    "não há tela (DISPLAY não está definido): a janela precisa de uma; sem janela, use ctb-host "
    "render",
    "no hay pantalla (DISPLAY no está definido): la ventana necesita una; sin ventana, use "
    "ctb-host render",
    "there is no display (DISPLAY is not set): the window needs one; without a window, use "
    "ctb-host render"};
// %1 is the path as the user gave it, not made absolute.
inline constexpr HostText kDatabaseNotFound = {"Banco de dados não encontrado: %1",
                                               "Base de datos no encontrada: %1",
                                               "Database not found: %1"};
// %1 is the data folder that demoDatabase could not create.
inline constexpr HostText kDataFolder = {"Não foi possível criar a pasta de dados %1",
                                         "No se pudo crear la carpeta de datos %1",
                                         "Could not create the data folder %1"};
// %1 is the demo database path; demoDatabase chooses this text or kRebuildingDemo from what it
// found.
inline constexpr HostText kCreatingDemo = {"criando o banco de demonstração %1",
                                           "creando la base de demostración %1",
                                           "creating the demo database %1"};
inline constexpr HostText kRebuildingDemo = {
    "o banco de demonstração %1 ficou incompleto (a criação foi interrompida); criando-o de novo",
    "la base de demostración %1 quedó incompleta (se interrumpió su creación); creándola de "
    "nuevo",
    "the demo database %1 was left incomplete (its creation was interrupted); creating it again"};
// No markers: the label is joined after the program's prefix for the progress line.
inline constexpr HostText kDemoProgress = {"banco de demonstração", "base de demostración",
                                           "demo database"};
// %1 is the text of the exception thrown while creating the demo database.
inline constexpr HostText kDemoFailed = {"Não foi possível criar o banco de demonstração: %1",
                                         "No se pudo crear la base de demostración: %1",
                                         "Could not create the demo database: %1"};
// %1 is the settings file path; the text lists the lines a login needs.
inline constexpr HostText kSettingsMissing = {
    "O arquivo de configurações de acesso %1 não existe. Crie-o ao lado do banco de dados, só "
    "para você (chmod 600), com as linhas USER NAME=usuário e PASSWORD=senha (e, se houver, "
    "ROLE PASSWORD= e DEFAULT COMPANY=). Um banco novo já vem com o seu: ctb-sql --create-suite "
    "ARQUIVO ou ctb-sql --create-demo ARQUIVO.",
    "El archivo de configuración de acceso %1 no existe. Créelo junto a la base de datos, solo "
    "para usted (chmod 600), con las líneas USER NAME=usuario y PASSWORD=contraseña (y, si "
    "corresponde, ROLE PASSWORD= y DEFAULT COMPANY=). Una base nueva ya trae el suyo: ctb-sql "
    "--create-suite ARCHIVO o ctb-sql --create-demo ARCHIVO.",
    "The login settings file %1 does not exist. Create it beside the database, readable by you "
    "only (chmod 600), with the lines USER NAME=user and PASSWORD=password (and, where they "
    "apply, ROLE PASSWORD= and DEFAULT COMPANY=). A new database comes with its own: ctb-sql "
    "--create-suite FILE or ctb-sql --create-demo FILE."};
inline constexpr HostText kSettingsFolder = {
    "Há uma pasta no lugar do arquivo de configurações de acesso %1.",
    "Hay una carpeta en lugar del archivo de configuración de acceso %1.",
    "There is a folder where the login settings file %1 should be."};
// %1 is the settings file, %2 the reason it could not be read.
inline constexpr HostText kSettingsUnreadable = {
    "Não foi possível ler as configurações de acesso %1: %2",
    "No se pudo leer la configuración de acceso %1: %2",
    "Could not read the login settings %1: %2"};
// %1 appears twice; QString::arg replaces every occurrence of the lowest marker, so both get the
// same path.
inline constexpr HostText kSettingsOpenToOthers = {
    "O arquivo de configurações de acesso %1 guarda senhas e pode ser lido por outros usuários; "
    "ele não será usado. Restrinja o acesso ao seu dono com: chmod 600 %1",
    "El archivo de configuración de acceso %1 guarda contraseñas y otros usuarios pueden leerlo; "
    "no se usará. Restrinja el acceso a su dueño con: chmod 600 %1",
    "The login settings file %1 holds passwords and other users can read it; it will not be "
    "used. Restrict it to its owner with: chmod 600 %1"};
inline constexpr HostText kSettingsEmpty = {
    "O arquivo de configurações de acesso %1 está vazio: faltam as linhas USER NAME= e "
    "PASSWORD=.",
    "El archivo de configuración de acceso %1 está vacío: faltan las líneas USER NAME= y "
    "PASSWORD=.",
    "The login settings file %1 is empty: it needs the lines USER NAME= and PASSWORD=."};
// %2, the line number, stands before %1 in the text; arg fills markers by number, not by position.
inline constexpr HostText kSettingsMalformed = {
    "A linha %2 do arquivo de configurações de acesso %1 não tem a forma NOME=VALOR.",
    "La línea %2 del archivo de configuración de acceso %1 no tiene la forma NOMBRE=VALOR.",
    "Line %2 of the login settings file %1 is not of the form NAME=VALUE."};
inline constexpr HostText kSettingsNoUser = {
    "As configurações de acesso não indicam o usuário (USER NAME=): %1",
    "La configuración de acceso no indica el usuario (USER NAME=): %1",
    "The login settings name no user (USER NAME=): %1"};
// No markers, so the value holding the break is not repeated in the message.
inline constexpr HostText kSettingsLineBreak = {
    "As configurações de acesso têm uma quebra de linha dentro de um valor.",
    "La configuración de acceso tiene un salto de línea dentro de un valor.",
    "The login settings hold a line break inside a value."};
// Filled in order with the default company, the user and the settings path, as open passes them.
inline constexpr HostText kNotUsersCompany = {
    "A empresa padrão \"%1\" não é uma empresa do usuário %2. Indique uma das suas empresas na "
    "linha DEFAULT COMPANY= de %3.",
    "La empresa por omisión \"%1\" no es una empresa del usuario %2. Indique una de sus "
    "empresas en la línea DEFAULT COMPANY= de %3.",
    "The default company \"%1\" is not a company of the user %2. Name one of the user's "
    "companies in the line DEFAULT COMPANY= of %3."};
// %1 is the database as given, %2 the connection's own error on the next line.
inline constexpr HostText kOpenFailed = {"Não foi possível abrir %1:\n%2",
                                         "No se pudo abrir %1:\n%2", "Could not open %1:\n%2"};
// %1 is the error the module loader returned.
inline constexpr HostText kLoadFailed = {"Não foi possível carregar o módulo de relatórios: %1",
                                         "No se pudo cargar el módulo de informes: %1",
                                         "Could not load the report module: %1"};

// The module as the host calls it.
inline constexpr HostText kModuleNotLoaded = {"O módulo de relatórios não está carregado.",
                                              "El módulo de informes no está cargado.",
                                              "The report module is not loaded."};
// Neither this nor kNoBatchRendering has markers.
inline constexpr HostText kUnknownFailure = {"Falha desconhecida", "Falla desconocida",
                                             "Unknown failure"};
inline constexpr HostText kNoBatchRendering = {
    "Este módulo não gera relatórios sem janela.", "Este módulo no genera informes sin ventana.",
    "This module does not render reports without a window."};

// Batch rendering (ctb-host render).
inline constexpr HostText kDbNeedsFile = {"--db precisa de um arquivo", "--db necesita un archivo",
                                          "--db needs a file"};
// Used when --company is the last argument on the line.
inline constexpr HostText kCompanyNeedsCode = {
    "--company precisa de um código", "--company necesita un código", "--company needs a code"};
// %1 is the comma part as typed, before trimming, so spaces around it show.
inline constexpr HostText kBadCompany = {"código de empresa inválido: %1",
                                         "código de empresa no válido: %1",
                                         "invalid company code: %1"};
inline constexpr HostText kDateNeedsDate = {"--date precisa de uma data",
                                            "--date necesita una fecha", "--date needs a date"};
// %1 is likewise the untrimmed part; the format shown is the one parse checks.
inline constexpr HostText kBadDate = {"data inválida (AAAA-MM-DD): %1",
                                      "fecha no válida (AAAA-MM-DD): %1",
                                      "invalid date (YYYY-MM-DD): %1"};
// %1 is the option with its dashes, e.g. "--pdf given twice".
inline constexpr HostText kFormatTwice = {
    "%1 indicado duas vezes: cada formato de saída no máximo uma vez",
    "%1 indicado dos veces: cada formato de salida como máximo una vez",
    "%1 given twice: each output format at most once"};
// Also used when the pattern given is empty.
inline constexpr HostText kNeedsPattern = {"%1 precisa de um modelo de nome de arquivo",
                                           "%1 necesita un modelo de nombre de archivo",
                                           "%1 needs a file name pattern"};
inline constexpr HostText kNoReport = {"nenhum relatório indicado", "ningún informe indicado",
                                       "no report given"};
// %1 is --db, --company or --date, whichever parse finds missing first.
inline constexpr HostText kMissing = {"falta %1", "falta %1", "%1 is missing"};
// Used when the line asks for no output format at all.
inline constexpr HostText kMissingFormat = {"falta --pdf, --txt ou --xlsx",
                                            "falta --pdf, --txt o --xlsx",
                                            "--pdf, --txt or --xlsx is missing"};
// No markers: one format's pattern gives two combinations the same file.
inline constexpr HostText kSameFile = {
    "MODELO dá o mesmo arquivo a várias combinações: use {report}, {company} e {date}",
    "MODELO da el mismo archivo a varias combinaciones: use {report}, {company} y {date}",
    "PATTERN gives several combinations the same file: use {report}, {company} and {date}"};
// %1 is the option that claimed the file first, %2 the later one, %3 the absolute file name.
inline constexpr HostText kSameFileTwoFormats = {
    "%1 e %2 gravariam o mesmo arquivo %3: dê a cada formato o seu MODELO",
    "%1 y %2 grabarían el mismo archivo %3: dé a cada formato su MODELO",
    "%1 and %2 would write the same file %3: give each format a PATTERN of its own"};
// Filled by run with the file's number and the total, then report, company, date and file, e.g.
// "[3/12] CTB003 company 1 YYYY-MM-DD -> pack/CTB003-1-YYYY-MM-DD.pdf".
inline constexpr HostText kRenderStep = {"[%1/%2] %3 empresa %4 %5 -> %6",
                                         "[%1/%2] %3 empresa %4 %5 -> %6",
                                         "[%1/%2] %3 company %4 %5 -> %6"};
// %1 is the absolute folder whose creation failed; run stops with status 1 after it.
inline constexpr HostText kFolderFailed = {"Não foi possível criar a pasta %1",
                                           "No se pudo crear la carpeta %1",
                                           "Could not create the folder %1"};
// %1 report, %2 company, %3 date and %4 the module's message; printed for no data as well as for
// other failures.
inline constexpr HostText kRenderFailed = {"%1 empresa %2 %3: %4", "%1 empresa %2 %3: %4",
                                           "%1 company %2 %3: %4"};

}  // namespace host_text

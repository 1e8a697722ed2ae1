<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="pt_BR">
<context>
    <name>TF_Print_Form5</name>
    <message>
        <source>Relatorio</source>
        <translation>Report</translation>
    </message>
    <message>
        <source>&amp;Visualiza</source>
        <translation>&amp;View</translation>
    </message>
    <message>
        <source>&amp;Imprime</source>
        <translation>&amp;Print</translation>
    </message>
    <message>
        <source>&amp;Envia</source>
        <translation>&amp;Send</translation>
    </message>
    <message>
        <source>&amp;Sair</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>Exibir o relatório em vídeo</source>
        <translation>View the report on video</translation>
    </message>
    <message>
        <source>Imprimir o relatório</source>
        <translation>Print the report</translation>
    </message>
    <message>
        <source>Enviar E-mail</source>
        <translation>Send E-mail</translation>
    </message>
    <message>
        <source>Fechar a janela</source>
        <translation>Close the window</translation>
    </message>
</context>
<context>
    <name>MessageDialog</name>
    <message>
        <source>Warning</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Information</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>Confirm</translation>
    </message>
</context>
<context>
    <name>QPlatformTheme</name>
    <message>
        <source>&amp;Yes</source>
        <translation>&amp;Yes</translation>
    </message>
    <message>
        <source>&amp;No</source>
        <translation>&amp;No</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Abort</source>
        <translation>&amp;Abort</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>&amp;Retry</translation>
    </message>
    <message>
        <source>Ignore</source>
        <translation>&amp;Ignore</translation>
    </message>
    <message>
        <source>N&amp;o to All</source>
        <translation>N&amp;o to All</translation>
    </message>
    <message>
        <source>Yes to &amp;All</source>
        <translation>Yes to &amp;All</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>&amp;Help</translation>
    </message>
</context>
<context>
    <name>ModuleApplication</name>
    <message>
        <source>Este relatório não está disponível nesta versão do módulo.</source>
        <translation>This report is not available in this version of the module.</translation>
    </message>
    <message>
        <source>O formulário do relatório não pôde ser criado.</source>
        <translation>The report form could not be created.</translation>
    </message>
    <message>
        <source>O módulo de relatórios já foi finalizado (LibExit).</source>
        <translation>The report module has already been finalized (LibExit).</translation>
    </message>
</context>
<context>
    <name>BatchRender</name>
    <message>
        <source>Não foi possível gravar na pasta %1: %2</source>
        <translation>Could not write in the folder %1: %2</translation>
    </message>
    <message>
        <source>Não foi possível gravar o arquivo %1.</source>
        <translation>Could not write the file %1.</translation>
    </message>
    <message>
        <source>Não foi possível gravar o arquivo %1: %2</source>
        <translation>Could not write the file %1: %2</translation>
    </message>
    <message>
        <source>Data inválida: %1 (use AAAA-MM-DD).</source>
        <translation>Invalid date: %1 (use YYYY-MM-DD).</translation>
    </message>
    <message>
        <source>O módulo de relatórios não está ligado ao banco de dados (DBSync).</source>
        <translation>The report module is not connected to the database (DBSync).</translation>
    </message>
    <message>
        <source>Relatório desconhecido: %1 (conhecidos: %2).</source>
        <translation>Unknown report: %1 (known: %2).</translation>
    </message>
    <message>
        <source>Formato desconhecido: %1.</source>
        <translation>Unknown format: %1.</translation>
    </message>
    <message>
        <source>Arquivo de saída vazio.</source>
        <translation>Empty output file.</translation>
    </message>
    <message>
        <source>O relatório %1 não pode ser gerado sem janela.</source>
        <translation>The report %1 cannot be rendered without a window.</translation>
    </message>
    <message>
        <source>O relatório não gerou dados.</source>
        <translation>The report produced no data.</translation>
    </message>
    <message>
        <source>Formato repetido: %1.</source>
        <translation>Format given twice: %1.</translation>
    </message>
    <message>
        <source>Nenhum arquivo de saída.</source>
        <translation>No output file.</translation>
    </message>
    <message>
        <source>O arquivo %1 foi indicado para mais de uma saída.</source>
        <translation>The file %1 was named for more than one output.</translation>
    </message>
    <message>
        <source>O relatório foi interrompido.</source>
        <translation>The report was interrupted.</translation>
    </message>
    <message>
        <source>Erro desconhecido.</source>
        <translation>Unknown error.</translation>
    </message>
</context>
</TS>

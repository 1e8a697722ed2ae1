<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es_ES" sourcelanguage="pt_BR">
<context>
    <name>TF_Print_Form5</name>
    <message>
        <source>Relatorio</source>
        <translation>Reporte</translation>
    </message>
    <message>
        <source>&amp;Visualiza</source>
        <translation>&amp;Ver</translation>
    </message>
    <message>
        <source>&amp;Imprime</source>
        <translation>&amp;Imprime</translation>
    </message>
    <message>
        <source>&amp;Envia</source>
        <translation>&amp;Envia</translation>
    </message>
    <message>
        <source>&amp;Sair</source>
        <translation>&amp;Salir</translation>
    </message>
    <message>
        <source>Exibir o relatório em vídeo</source>
        <translation>Vea el informe en video</translation>
    </message>
    <message>
        <source>Imprimir o relatório</source>
        <translation>Imprimir el informe</translation>
    </message>
    <message>
        <source>Enviar E-mail</source>
        <translation>Enviar correo</translation>
    </message>
    <message>
        <source>Fechar a janela</source>
        <translation>Cierre la ventana</translation>
    </message>
</context>
<context>
    <name>MessageDialog</name>
    <message>
        <source>Warning</source>
        <translation>Advertencia</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Information</source>
        <translation>Información</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>Confirmar</translation>
    </message>
</context>
<context>
    <name>QPlatformTheme</name>
    <message>
        <source>&amp;Yes</source>
        <translation>&amp;Sí</translation>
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
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Abort</source>
        <translation>&amp;Abortar</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>&amp;Reintente</translation>
    </message>
    <message>
        <source>Ignore</source>
        <translation>&amp;Pasar por alto</translation>
    </message>
    <message>
        <source>N&amp;o to All</source>
        <translation>N&amp;o a todo</translation>
    </message>
    <message>
        <source>Yes to &amp;All</source>
        <translation>Sí &amp;a todo</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>&amp;Ayudar</translation>
    </message>
</context>
<context>
    <name>ModuleApplication</name>
    <message>
        <source>Este relatório não está disponível nesta versão do módulo.</source>
        <translation>Este informe no está disponible en esta versión del módulo.</translation>
    </message>
    <message>
        <source>O formulário do relatório não pôde ser criado.</source>
        <translation>No se pudo crear el formulario del informe.</translation>
    </message>
    <message>
        <source>O módulo de relatórios já foi finalizado (LibExit).</source>
        <translation>El módulo de informes ya fue finalizado (LibExit).</translation>
    </message>
</context>
<context>
    <name>BatchRender</name>
    <message>
        <source>Não foi possível gravar na pasta %1: %2</source>
        <translation>No se pudo grabar en la carpeta %1: %2</translation>
    </message>
    <message>
        <source>Não foi possível gravar o arquivo %1.</source>
        <translation>No se pudo grabar el archivo %1.</translation>
    </message>
    <message>
        <source>Não foi possível gravar o arquivo %1: %2</source>
        <translation>No se pudo grabar el archivo %1: %2</translation>
    </message>
    <message>
        <source>Data inválida: %1 (use AAAA-MM-DD).</source>
        <translation>Fecha no válida: %1 (use AAAA-MM-DD).</translation>
    </message>
    <message>
        <source>O módulo de relatórios não está ligado ao banco de dados (DBSync).</source>
        <translation>El módulo de informes no está conectado a la base de datos (DBSync).</translation>
    </message>
    <message>
        <source>Relatório desconhecido: %1 (conhecidos: %2).</source>
        <translation>Informe desconocido: %1 (conocidos: %2).</translation>
    </message>
    <message>
        <source>Formato desconhecido: %1.</source>
        <translation>Formato desconocido: %1.</translation>
    </message>
    <message>
        <source>Arquivo de saída vazio.</source>
        <translation>Archivo de salida vacío.</translation>
    </message>
    <message>
        <source>O relatório %1 não pode ser gerado sem janela.</source>
        <translation>El informe %1 no se puede generar sin ventana.</translation>
    </message>
    <message>
        <source>O relatório não gerou dados.</source>
        <translation>El informe no generó datos.</translation>
    </message>
    <message>
        <source>Formato repetido: %1.</source>
        <translation>Formato repetido: %1.</translation>
    </message>
    <message>
        <source>Nenhum arquivo de saída.</source>
        <translation>Ningún archivo de salida.</translation>
    </message>
    <message>
        <source>O arquivo %1 foi indicado para mais de uma saída.</source>
        <translation>El archivo %1 fue indicado para más de una salida.</translation>
    </message>
    <message>
        <source>O relatório foi interrompido.</source>
        <translation>El informe fue interrumpido.</translation>
    </message>
    <message>
        <source>Erro desconhecido.</source>
        <translation>Error desconocido.</translation>
    </message>
</context>
</TS>

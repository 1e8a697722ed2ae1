SELECT * FROM (
select rowid, codigo_empresa, razao_social from tavro_fis.empresa
)
/* Clausula WHERE */
WHERE "CODIGO_EMPRESA" >= :Codigo
/* Clausula ORDER BY */
ORDER BY "RAZAO_SOCIAL"
SELECT * FROM (
select codigo_empresa, razao_social from tavro_fis.empresa
)
/* Clausula WHERE */
WHERE Upper("RAZAO_SOCIAL") LIKE :Valor
/* Clausula ORDER BY */
ORDER BY "RAZAO_SOCIAL"
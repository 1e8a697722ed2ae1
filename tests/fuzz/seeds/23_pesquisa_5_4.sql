SELECT T.*  FROM (
select 0 sel, codigo_empresa, razao_social, 1 ativo from tavro_fis.empresa
) T 
/* Clausula WHERE */
WHERE Lower("RAZAO_SOCIAL") LIKE :Valor
/* Clausula ORDER BY */
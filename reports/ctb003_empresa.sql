select tmp.codigo_empresa
,   tmp.razao_social
,   tmp.descricao
from (select codigo_empresa
,   '('||to_char(codigo_empresa,'00')||') '||razao_social razao_social
,    razao_social   descricao
from tavro_fis.empresa
where tavro.permissao_empresa(empresa.codigo_empresa) = 1
) tmp
order by tmp.codigo_empresa

-- Balance sheet (CTB004): the outer select. Row controls let the layout print each group's total
-- on its last row; rowcontrol_num closes the order so that row is also the last one printed.
select codigo_grande_grupo,
       descricao_grande_grupo,
       codigo_grupo,
       descricao_grupo,
       origem,
       codigo_subgrupo,
       descricao_subgrupo,
       detalhes_1,
       detalhes_2,
       saldo,
       saldo_computado,
       COUNT(*) OVER(PARTITION BY codigo_grupo) AS rowcontrol_count,
       ROW_NUMBER() OVER(PARTITION BY codigo_grupo order by codigo_grupo, codigo_subgrupo, detalhes_1, descricao_subgrupo, detalhes_2, origem, saldo, saldo_computado) AS rowcontrol_num
from (

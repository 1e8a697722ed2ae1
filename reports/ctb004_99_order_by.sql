-- Balance sheet (CTB004): end of the branches and the order of the rows.
)
order by codigo_grupo, codigo_subgrupo, detalhes_1, rowcontrol_num

-- 5 DEVOLUÇÕES DE COMPRAS: open receivables of purchase returns (origin D with a return note).
-- Printed negative on the asset side; counted positive in the result.
select 1,
       'ATIVO',
       105,
       'COMPENSAÇÕES',
       'DC',
       9999,
       'DEVOLUÇÕES DE COMPRAS',
       '',
       '',
       sum( valor_aberto ) * -1 saldo,
       sum( valor_aberto )  saldo_computado
  from (select t.origem,
               t.codigo_empenho,
               sum(tavro_fin.pkg_titulo_receber.valor_aberto(t.sequencial_titulo_receber, :data_base)) valor_aberto
          from tavro_fin.titulo_receber t,
               tavro_fin.especie_titulo et,
               tavro_fin.relacionamento_titulo_receber r,
               tavro_mat.nota_devolucao d
         where t.origem = 'D'
           and T.data_emissao <= :data_base
           and ((t.data_baixa is null) or (t.data_baixa > :data_base))
           and t.codigo_empresa = decode(:codigo_empresa, 0, t.codigo_empresa, :codigo_empresa)
           and et.sequencial_especie_titulo = t.sequencial_especie_titulo
           and r.sequencial_titulo_receber = t.sequencial_titulo_receber
           and d.sequencial_nota_saida = r.sequencial_nota_saida
         group by t.origem, t.codigo_empenho
       )

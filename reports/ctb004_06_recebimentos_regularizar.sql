-- 6 RECEBIMENTOS A REGULARIZAR: receipts of the reference month, up to the reference date, of
-- company 1 whose bank movement comes after the date; receipts that identified an unidentified
-- credit are left out.
select 1,
       'ATIVO',
       105,
       'COMPENSAÇÕES',
       'B',
       9998,
       'RECEBIMENTOS A REGULARIZAR',
       '',
       '',
       sum(r.valor_liquido) saldo,
       sum(r.valor_liquido) saldo_computado
  from tavro_fin.titulo_receber t,
       tavro_fin.recebimento_titulo r,
       tavro_fin.movimento_bancario m,
       tavro_fin.cliente c,
       tavro_fin.especie_cobranca es,
       tavro_fin.especie_titulo et,
       tavro_fis.conta_contabil e,
       tavro_fin.conta_corrente cc,
       tavro_fin.tipo_baixa tb,
       tavro_fin.relacionamento_titulo_receber rt,
       tavro_mat.nota_saida ns
 where t.origem in ('F','O')
   and t.codigo_empresa = 1
   and r.sequencial_titulo_receber = t.sequencial_titulo_receber
   and r.data between trunc(:data_base,'MM')  and :data_base
   and m.sequencial_movimento_bancario = r.sequencial_movimento_bancario
   and m.data > :data_base
   and not exists (select 1
                     from tavro_fin.credito_identificado ci
                    where ci.id_recebimento_titulo = r.id_recebimento_titulo)
   and c.codigo_cliente = t.codigo_cliente
   and es.id_especie_cobranca = t.id_especie_cobranca
   and et.sequencial_especie_titulo = t.sequencial_especie_titulo
   and e.conta = t.codigo_empenho
   and cc.sequencial_conta_corrente = m.sequencial_conta_corrente
   and tb.codigo_tipo_baixa = r.codigo_tipo_baixa
   and rt.sequencial_titulo_receber(+) = t.sequencial_titulo_receber
   and ns.sequencial_nota_saida(+) = rt.sequencial_nota_saida
   and nvl(ns.situacao,'I') = 'I'

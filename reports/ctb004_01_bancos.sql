-- 1 BANCOS: active current accounts in the cash flow, except the period's result account 66,
-- with their balance at the end of the reference day; accounts at 0 are left out.
select 1 codigo_grande_grupo,
       'ATIVO' descricao_grande_grupo,
       101 codigo_grupo,
       'BANCOS' descricao_grupo,
       'B' origem,
       x.codigo_banco codigo_subgrupo,
       x.nome descricao_subgrupo,
       x.detalhes_1,
       x.detalhes_2,
       x.saldo,
       x.saldo saldo_computado
  from (select b.codigo_banco,
               c.nome,
               (c.numero_conta || decode(c.digito, null, null, '-') || c.digito) detalhes_1,
               b.nome detalhes_2,
               (tavro_fin.saldo_anterior(c.sequencial_conta_corrente,:data_base)
               - nvl(saldo_c.valor_debito, 0) + nvl(saldo_c.valor_credito, 0)) saldo
          from tavro_fin.conta_corrente c,
               tavro_fin.agencia a,
               tavro_fin.banco b,
               (select s.sequencial_conta_corrente,
                       sum(s.valor_debito) valor_debito,
                       sum(s.valor_credito) valor_credito
                  from tavro_fin.saldo_conta s
                 where s.sequencial_conta_corrente > 0
                   and s.data = :data_base
                 group by s.sequencial_conta_corrente) saldo_c
         where c.sequencial_agencia = a.sequencial_agencia
           and a.codigo_banco = b.codigo_banco
           and c.ativa = 'S'
           and c.incide_fluxo = 1
           and c.sequencial_conta_corrente <> 66
           and saldo_c.sequencial_conta_corrente(+) = c.sequencial_conta_corrente
           and c.codigo_empresa = decode(:codigo_empresa, 0, c.codigo_empresa, :codigo_empresa)
       ) x
 where x.saldo <> 0

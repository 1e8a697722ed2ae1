-- 17 RESULTADO DO PERIODO: the profit-and-loss current account 66, also when its balance is 0.
select 2,
       'PASSIVO',
       900,
       'RESULTADO DO PERIODO',
       'B',
       x.codigo_banco,
       x.nome,
       x.detalhes_1,
       x.detalhes_2,
       x.saldo,
       x.saldo * -1 saldo_computado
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
           and c.sequencial_conta_corrente = 66
           and saldo_c.sequencial_conta_corrente(+) = c.sequencial_conta_corrente
           and c.codigo_empresa = decode(:codigo_empresa, 0, c.codigo_empresa, :codigo_empresa)
       ) x

-- 9 DIVERSOS (receivables): open sundry receivables (origin D) per ledger account, without the
-- purchase returns of line 5; accounts that sum to 0 are left out.
select 1,
       'ATIVO',
       199,
       'DIVERSOS',
       r.origem,
       r.codigo_empenho,
       c.descricao,
       '',
       '',
       r.saldo,
       r.saldo saldo_computado
  from (select t.origem,
               t.codigo_empenho,
               sum(tavro_fin.pkg_titulo_receber.valor_aberto(t.sequencial_titulo_receber, :data_base)) saldo
          from tavro_fin.titulo_receber t,
               tavro_fin.especie_titulo et
         where t.origem = 'D'
           and et.sequencial_especie_titulo = t.sequencial_especie_titulo
           and not exists (select 1
                             from tavro_fin.relacionamento_titulo_receber rd,
                                  tavro_mat.nota_devolucao d
                            where rd.sequencial_titulo_receber = t.sequencial_titulo_receber
                              and d.sequencial_nota_saida = rd.sequencial_nota_saida)
           and T.data_emissao <= :data_base
           and ((t.data_baixa is null) or (t.data_baixa > :data_base))
           and t.codigo_empresa = :codigo_empresa
         group by t.origem, t.codigo_empenho
       ) r,
       tavro_fis.conta_contabil c
 where r.saldo <> 0
   and c.conta = r.codigo_empenho

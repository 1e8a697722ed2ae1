-- 7 EMPRESTIMOS A RECEBER: open receivables of loans granted (contract type CL), per ledger
-- account; accounts that sum to 0 are left out.
select 1,
       'ATIVO',
       180,
       'EMPRESTIMOS A RECEBER',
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
               tavro_fin.especie_titulo et,
               tavro_fin.contrato ct,
               tavro_fin.tipo_contrato tc
         where t.origem = 'T'
           and ct.id_contrato = t.id_contrato
           and tc.id_tipo_contrato = ct.id_tipo_contrato
           and tc.tipo = 'CL'
           and et.sequencial_especie_titulo = t.sequencial_especie_titulo
           and T.data_emissao <= :data_base
           and ((t.data_baixa is null) or (t.data_baixa > :data_base))
           and t.codigo_empresa = :codigo_empresa
         group by t.origem, t.codigo_empenho
       ) r,
       tavro_fis.conta_contabil c
 where r.saldo <> 0
   and c.conta = r.codigo_empenho

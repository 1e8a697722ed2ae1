-- 2 CLIENTES: open customer receivables per collection type; titles whose sales invoice is not
-- in situation I are left out.
select 1,
       'ATIVO',
       102,
       'CLIENTES',
       r.origem,
       r.id_especie_cobranca,
       r.descricao_cobranca,
       '',
       '',
       sum(r.valor_aberto) saldo,
       sum(r.valor_aberto) saldo_computado
  from (select t.origem,
               e.id_especie_cobranca,
               e.descricao descricao_cobranca,
               tavro_fin.pkg_titulo_receber.valor_aberto(t.sequencial_titulo_receber, :data_base) valor_aberto
          from tavro_fin.titulo_receber t,
               tavro_fin.especie_cobranca e,
               tavro_fin.relacionamento_titulo_receber rt,
               tavro_mat.nota_saida ns
         where t.origem = 'F'
           and T.data_emissao <= :data_base
           and ((t.data_baixa is null) or (t.data_baixa > :data_base))
           and t.codigo_empresa = decode(:codigo_empresa, 0, t.codigo_empresa, :codigo_empresa)
           and e.id_especie_cobranca = t.id_especie_cobranca
           and rt.sequencial_titulo_receber(+) = t.sequencial_titulo_receber
           and ns.sequencial_nota_saida(+) = rt.sequencial_nota_saida
           and nvl(ns.situacao,'I') = 'I'
       ) r
 where r.valor_aberto <> 0
 group by origem, id_especie_cobranca, descricao_cobranca

-- 8 RENEGOCIACOES (receivables): open renegotiated receivables (origin O) in one sum.
select 1,
       'ATIVO',
       199,
       'DIVERSOS',
       'O',
       9997,
       'RENEGOCIACOES (TITULOS CONVERTIDOS)',
       '',
       '',
       sum(r.valor_aberto) saldo,
       sum(r.valor_aberto) saldo_computado
  from (select tavro_fin.pkg_titulo_receber.valor_aberto(t.sequencial_titulo_receber, :data_base) valor_aberto
          from tavro_fin.titulo_receber t,
               tavro_fin.especie_cobranca e,
               tavro_fin.relacionamento_titulo_receber rt,
               tavro_mat.nota_saida ns
         where t.origem = 'O'
           and T.data_emissao <= :data_base
           and ((t.data_baixa is null) or (t.data_baixa > :data_base))
           and t.codigo_empresa = :codigo_empresa
           and e.id_especie_cobranca = t.id_especie_cobranca
           and rt.sequencial_titulo_receber(+) = t.sequencial_titulo_receber
           and ns.sequencial_nota_saida(+) = rt.sequencial_nota_saida
           and nvl(ns.situacao,'I') = 'I'
       ) r
 where r.valor_aberto <> 0

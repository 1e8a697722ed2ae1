/* Movimento por familia e grupo: estoque inicial, compras, vendas e estoque final do mes ate a
   data base, em quantidade, peso e valor. Os totais de valor (over()) alimentam o demonstrativo. */
select mov.codigo_familia
,      mov.codigo_grupo
,      mov.nome_grupo
,      mov.quantidade_estoque_inicial
,      mov.peso_estoque_inicial
,      mov.valor_estoque_inicial
,      mov.compra_quantidade
,      mov.compra_peso
,      mov.compra_valor
,      mov.venda_quantidade
,      mov.venda_peso
,      mov.venda_valor
,      mov.quantidade_estoque_final
,      mov.peso_estoque_final
,      mov.valor_estoque_final
,      sum(mov.venda_valor) over() receitas_vendas
,      sum(mov.compra_valor) over() compras
,      sum(mov.valor_estoque_inicial) over() estoque_inicial
,      sum(mov.valor_estoque_final) over() estoque_final
  from (select uni.codigo_familia
        ,      uni.codigo_grupo
        ,      uni.nome_grupo
        ,      sum(uni.quantidade_estoque_inicial) quantidade_estoque_inicial
        ,      sum(uni.peso_estoque_inicial)       peso_estoque_inicial
        ,      sum(uni.valor_estoque_inicial)      valor_estoque_inicial
        ,      sum(uni.compra_quantidade)          compra_quantidade
        ,      sum(uni.compra_peso)                compra_peso
        ,      sum(uni.compra_valor)               compra_valor
        ,      sum(uni.venda_quantidade)           venda_quantidade
        ,      sum(uni.venda_peso)                 venda_peso
        ,      sum(uni.venda_valor)                venda_valor
        ,      sum(uni.quantidade_estoque_final)   quantidade_estoque_final
        ,      sum(uni.peso_estoque_final)         peso_estoque_final
        ,      sum(uni.valor_estoque_final)        valor_estoque_final
          from (
                /* ESTOQUES */
                select est.codigo_grupo, est.nome_grupo, est.codigo_familia
                ,      est.quantidade_estoque_inicial, est.peso_estoque_inicial, est.valor_estoque_inicial
                ,      0 compra_quantidade, 0 compra_peso, 0 compra_valor
                ,      0 venda_quantidade, 0 venda_peso, 0 venda_valor
                ,      est.quantidade_estoque_final, est.peso_estoque_final, est.valor_estoque_final
                  from (select sal.codigo_grupo
                        ,      sal.nome_grupo
                        ,      sal.codigo_familia
                        ,      sum(sal.quantidade_estoque_inicial) quantidade_estoque_inicial
                        ,      sum(sal.peso_estoque_inicial)       peso_estoque_inicial
                        ,      sum(sal.valor_estoque_inicial)      valor_estoque_inicial
                        ,      sum(sal.quantidade_estoque_final)   quantidade_estoque_final
                        ,      sum(sal.peso_estoque_final)         peso_estoque_final
                        ,      sum(sal.valor_estoque_final)        valor_estoque_final
                          from (select g.codigo_grupo
                                ,      g.nome nome_grupo
                                ,      f.codigo_familia
                                ,      (select quantidade from table (tavro_mat.pkg_saldo_estoque.ppl_saldo_estoque_atual(al.codigo_empresa ,al.codigo_almoxarifado ,m.codigo_material, to_date(trunc(:data_base,'MM'))-1)))quantidade_estoque_inicial
                                ,      nvl(tavro_mat.estoque_atual_almoxarifado(m.codigo_material, al.codigo_almoxarifado,to_date(trunc(:data_base,'MM') -1 )),0) peso_estoque_inicial
                                ,      round(nvl((tavro_mat.custo_medio(m.codigo_material, to_date(trunc(:data_base,'MM'))-1, al.codigo_empresa) * tavro_mat.estoque_atual_almoxarifado(m.codigo_material,al.codigo_almoxarifado,to_date(trunc(:data_base,'MM'))-1)),0),6) valor_estoque_inicial
                                ,      (select quantidade from table (tavro_mat.pkg_saldo_estoque.ppl_saldo_estoque_atual(al.codigo_empresa ,al.codigo_almoxarifado ,m.codigo_material, to_date(:data_base))))quantidade_estoque_final
                                ,      nvl(tavro_mat.estoque_atual_almoxarifado(m.codigo_material, al.codigo_almoxarifado,to_date(:data_base)),0) peso_estoque_final
                                ,      round(nvl((tavro_mat.custo_medio(m.codigo_material, to_date(:data_base), al.codigo_empresa) * tavro_mat.estoque_atual_almoxarifado(m.codigo_material,al.codigo_almoxarifado,to_date(:data_base))),0),6) valor_estoque_final
                                  from tavro_mat.material m
                                  ,    tavro_ven.produto pr
                                  ,    tavro_mat.familia f
                                  ,    tavro_mat.grupo g
                                  ,    tavro_mat.almoxarifado al
                                  ,    tavro_mat.estoque es
                                 where al.codigo_almoxarifado in (4,8)
                                   and al.codigo_empresa      = :codigo_empresa
                                   and es.codigo_almoxarifado = al.codigo_almoxarifado
                                   and m.codigo_material      = es.codigo_material
                                   and m.tipo_material = 'P'
                                   and g.codigo_grupo         = m.codigo_grupo
                                   and f.codigo_familia       = g.codigo_familia
                                   and f.codigo_familia       = m.codigo_familia
                                   and pr.codigo_material(+)  = m.codigo_material
                                   and m.aplicacao_direta     <> 1
                               ) sal
                         group by sal.codigo_grupo, sal.nome_grupo, sal.codigo_familia
                       ) est
                 where est.quantidade_estoque_inicial <> 0
                    or est.peso_estoque_inicial       <> 0
                    or est.valor_estoque_inicial      <> 0
                    or est.quantidade_estoque_final   <> 0
                    or est.peso_estoque_final         <> 0
                    or est.valor_estoque_final        <> 0
                union all
                /* COMPRAS */
                select cpr.codigo_grupo, cpr.nome_grupo, cpr.codigo_familia
                ,      0, 0, 0
                ,      cpr.compra_quantidade, cpr.compra_peso, cpr.compra_valor
                ,      0, 0, 0
                ,      0, 0, 0
                  from (select g.codigo_grupo
                        ,      g.nome nome_grupo
                        ,      f.codigo_familia
                        ,      sum(i.quantidade) compra_quantidade
                        ,      sum(tavro_mat.pkg_conta_corrente_estoque.quantidade_convertida(i.codigo_material,i.quantidade,i.unidade_entrada)) compra_peso
                        ,      sum( (nvl(i.valor_mercadoria,0) + nvl(i.valor_ipi,0) + nvl(i.valor_icms_st,0) + nvl(i.valor_frete,0) + nvl(i.despesas_acessorias,0) + nvl(i.desconto_nota,0) )
                                    * (t.valor / n.valor_total) * (ctp.valor / t.valor) ) compra_valor
                          from tavro_mat.nota_entrada n
                          ,    tavro_mat.categoria_nota_entrada c
                          ,    tavro_mat.item_entrada i
                          ,    tavro_mat.material m
                          ,    tavro_mat.grupo g
                          ,    tavro_mat.familia f
                          ,    tavro_fin.titulo_pagar t
                          ,    tavro_fin.custo_titulo_pagar ctp
                         where ctp.sequencial_titulo_pagar     = t.sequencial_titulo_pagar
                           and ctp.codigo_empenho             = 57
                           and t.sequencial_nota_entrada      = n.sequencial_nota_entrada
                           and f.codigo_familia               = g.codigo_familia
                           and g.codigo_grupo                 = m.codigo_grupo
                           and m.codigo_material              = i.codigo_material
                           and i.sequencial_nota_entrada      = n.sequencial_nota_entrada
                           and c.sequencial_categoria_entrada = n.sequencial_categoria_entrada
                           and n.situacao                     = 'F'
                           and n.data_entrada                  between trunc(:data_base,'MM')  and :data_base
                           and n.codigo_empresa               = 1
                         group by f.codigo_familia, g.codigo_grupo, g.nome
                       ) cpr
                 where cpr.compra_quantidade <> 0
                    or cpr.compra_peso       <> 0
                    or cpr.compra_valor      <> 0
                union all
                /* VENDAS */
                select ven.codigo_grupo, ven.nome_grupo, ven.codigo_familia
                ,      0, 0, 0
                ,      0, 0, 0
                ,      ven.venda_quantidade, ven.venda_peso, ven.venda_valor
                ,      0, 0, 0
                  from (select g.codigo_grupo
                        ,      NVL(g.nome, 'TITULOS AVULSOS') nome_grupo
                        ,      g.codigo_familia
                        ,      sum(inf.quantidade_volumes) venda_quantidade
                        ,      sum(inf.quantidade) venda_peso
                        ,      sum( decode(ns.nota_saida,NULL,t.valor, (t.valor * (inf.total_item / ns.valor_total)) ) )  venda_valor
                          from tavro_fin.titulo_receber t
                          ,    tavro_mat.grupo g
                          ,    tavro_mat.material m
                          ,    tavro_mat.nota_saida ns
                          ,    tavro_nfe.nota_fiscal nfe
                          ,    tavro_nfe.item_nota inf
                          ,    tavro_fin.relacionamento_titulo_receber rt
                         where g.codigo_familia(+) = m.codigo_familia
                           and g.codigo_grupo(+) = m.codigo_grupo
                           and m.codigo_material(+) = inf.codigo_material
                           and inf.id_nota_fiscal(+) = nfe.id_nota_fiscal
                           and nfe.id_nota_fiscal(+) = ns.id_nota_fiscal
                           and nvl(ns.situacao,'I') = 'I'
                           and ns.sequencial_nota_saida(+) = rt.sequencial_nota_saida
                           and rt.sequencial_titulo_receber(+) = t.sequencial_titulo_receber
                           and t.origem = 'F'
                           and t.data_emissao between trunc(:data_base,'MM')  and :data_base
                           and t.codigo_empresa = :codigo_empresa
                         group by g.codigo_familia, g.codigo_grupo, g.nome
                       ) ven
                 where ven.venda_quantidade <> 0
                    or ven.venda_peso       <> 0
                    or ven.venda_valor      <> 0
               ) uni
         group by uni.codigo_familia, uni.codigo_grupo, uni.nome_grupo
       ) mov
 order by mov.codigo_familia, mov.codigo_grupo

/* Lucro bruto atualizado: receita liquida, CMV, lucro bruto e seus ajustes do mes ate a data
   base. Vendas, compras e estoques chegam como parametros (totais do movimento por familia e
   grupo); cada ramo seguinte e uma soma sem agrupamento (uma linha, nula quando nada confere). */
select sum(receitas_vendas) receitas_vendas
,      sum(devolucao_vendas) devolucao_vendas
,      nvl(sum(receitas_vendas),0) - nvl(sum(devolucao_vendas),0) receita_liquida
,      sum(estoque_inicial) estoque_inicial
,      sum(compras) compras
,      sum(devolucao_compras) devolucao_compras
,      sum(estoque_final) estoque_final
,      nvl(sum(estoque_inicial),0)
       + nvl(sum(compras),0)
       - nvl(sum(devolucao_compras),0)
       - nvl(sum(estoque_final),0) cmv
,      (nvl(sum(receitas_vendas),0) - nvl(sum(devolucao_vendas),0))
       - (nvl(sum(estoque_inicial),0)
          + nvl(sum(compras),0)
          - nvl(sum(devolucao_compras),0)
          - nvl(sum(estoque_final),0)) lucro_bruto
,      sum(descontos_concedidos) descontos_concedidos
,      sum(juros_cobrados) juros_cobrados
,      sum(abatimento_concedido) abatimento_concedido
,      sum(abatimento_acordo) abatimento_acordo
,      sum(baixa_cancelamento) baixa_cancelamento
,      sum(descontos_obtidos) descontos_obtidos
,      sum(juros_pagos) juros_pagos
,      sum(receitas_diversas) receitas_diversas
,      (nvl(sum(receitas_vendas),0) - nvl(sum(devolucao_vendas),0))
       - (nvl(sum(estoque_inicial),0)
          + nvl(sum(compras),0)
          - nvl(sum(devolucao_compras),0)
          - nvl(sum(estoque_final),0))
       - nvl(sum(descontos_concedidos),0)
       + nvl(sum(juros_cobrados),0)
       - nvl(sum(abatimento_concedido),0)
       - nvl(sum(abatimento_acordo),0)
       - nvl(sum(baixa_cancelamento),0)
       + nvl(sum(descontos_obtidos),0)
       - nvl(sum(juros_pagos),0)
       + nvl(sum(receitas_diversas),0) lucro_bruto_atualizado
  from (
        /* VALORES PARAMETRIZADOS */
        select :receitas_vendas receitas_vendas
        ,      to_number(null) devolucao_vendas
        ,      :estoque_inicial estoque_inicial
        ,      :compras compras
        ,      to_number(null) devolucao_compras
        ,      :estoque_final estoque_final
        ,      to_number(null) descontos_concedidos
        ,      to_number(null) juros_cobrados
        ,      to_number(null) abatimento_concedido
        ,      to_number(null) abatimento_acordo
        ,      to_number(null) baixa_cancelamento
        ,      to_number(null) descontos_obtidos
        ,      to_number(null) juros_pagos
        ,      to_number(null) receitas_diversas
          from dual
        union all
        /* DEVOLUCAO VENDAS */
        select to_number(null) receitas_vendas
        ,      sum(ne.valor_total) devolucao_vendas
        ,      to_number(null) estoque_inicial
        ,      to_number(null) compras
        ,      to_number(null) devolucao_compras
        ,      to_number(null) estoque_final
        ,      to_number(null) descontos_concedidos
        ,      to_number(null) juros_cobrados
        ,      to_number(null) abatimento_concedido
        ,      to_number(null) abatimento_acordo
        ,      to_number(null) baixa_cancelamento
        ,      to_number(null) descontos_obtidos
        ,      to_number(null) juros_pagos
        ,      to_number(null) receitas_diversas
          from tavro_ven.boletim_ocorrencia_dev b
          ,    tavro_fin.cliente c
          ,    tavro_mat.nota_entrada ne
         where c.codigo_cliente = b.codigo_cliente
           and b.sequencial_nota_entrada = ne.sequencial_nota_entrada
           and ne.data_entrada between trunc(:data_base,'MM') and :data_base
           and ne.codigo_empresa = :codigo_empresa
        union all
        /* DEVOLUCAO COMPRAS */
        select to_number(null) receitas_vendas
        ,      to_number(null) devolucao_vendas
        ,      to_number(null) estoque_inicial
        ,      to_number(null) compras
        ,      sum(ns.valor_total) devolucao_compras
        ,      to_number(null) estoque_final
        ,      to_number(null) descontos_concedidos
        ,      to_number(null) juros_cobrados
        ,      to_number(null) abatimento_concedido
        ,      to_number(null) abatimento_acordo
        ,      to_number(null) baixa_cancelamento
        ,      to_number(null) descontos_obtidos
        ,      to_number(null) juros_pagos
        ,      to_number(null) receitas_diversas
          from tavro_mat.nota_devolucao d
          ,    tavro_mat.fornecedor f
          ,    tavro_mat.nota_saida ns
         where ns.sequencial_nota_saida = d.sequencial_nota_saida
           and f.codigo_fornecedor(+) = ns.codigo_fornecedor
           and ns.situacao = 'I'
           and ns.data_emissao between trunc(:data_base,'MM') and :data_base
        union all
        /* BAIXA TIPO CANCELAMENTO */
        select to_number(null) receitas_vendas
        ,      to_number(null) devolucao_vendas
        ,      to_number(null) estoque_inicial
        ,      to_number(null) compras
        ,      to_number(null) devolucao_compras
        ,      to_number(null) estoque_final
        ,      to_number(null) descontos_concedidos
        ,      to_number(null) juros_cobrados
        ,      to_number(null) abatimento_concedido
        ,      to_number(null) abatimento_acordo
        ,      sum(r.valor_bruto) baixa_cancelamento
        ,      to_number(null) descontos_obtidos
        ,      to_number(null) juros_pagos
        ,      to_number(null) receitas_diversas
          from tavro_fin.titulo_receber t
          ,    tavro_fin.cliente c
          ,    tavro_fin.especie_cobranca es
          ,    tavro_fis.conta_contabil e
          ,    tavro_mat.nota_saida ns
          ,    tavro_fin.relacionamento_titulo_receber rt
          ,    tavro_fin.especie_titulo et
          ,    tavro_fin.recebimento_fatura r
          ,    tavro_fin.tipo_baixa tb
         where t.codigo_empresa = :codigo_empresa
           and c.codigo_cliente = t.codigo_cliente
           and es.id_especie_cobranca = t.id_especie_cobranca
           and nvl(ns.situacao,'I') = 'I'
           and ns.sequencial_nota_saida(+) = rt.sequencial_nota_saida
           and rt.sequencial_titulo_receber(+) = t.sequencial_titulo_receber
           and e.conta = t.codigo_empenho
           and et.sequencial_especie_titulo = t.sequencial_especie_titulo
           and tb.codigo_tipo_baixa = r.codigo_tipo_baixa
           and t.origem in ('F','O','D')
           and t.sequencial_titulo_receber = r.sequencial_titulo_receber
           and r.data  between trunc(:data_base,'MM')  and :data_base
        union all
        /* ABATIMENTOS */
        select to_number(null) receitas_vendas
        ,      to_number(null) devolucao_vendas
        ,      to_number(null) estoque_inicial
        ,      to_number(null) compras
        ,      to_number(null) devolucao_compras
        ,      to_number(null) estoque_final
        ,      to_number(null) descontos_concedidos
        ,      to_number(null) juros_cobrados
        ,      sum(to_number(i.complemento)) abatimento_concedido
        ,      to_number(null) abatimento_acordo
        ,      to_number(null) baixa_cancelamento
        ,      to_number(null) descontos_obtidos
        ,      to_number(null) juros_pagos
        ,      to_number(null) receitas_diversas
          from tavro_fin.titulo_receber t
          ,    tavro_fin.cliente c
          ,    tavro_fin.especie_cobranca es
          ,    tavro_fis.conta_contabil e
          ,    tavro_mat.nota_saida ns
          ,    tavro_fin.relacionamento_titulo_receber rt
          ,    tavro_fin.instrucao_titulo i
          ,    tavro_fin.instrucao_cobranca ic
         where c.codigo_cliente = t.codigo_cliente
           and es.id_especie_cobranca = t.id_especie_cobranca
           and nvl(ns.situacao,'I') = 'I'
           and ns.sequencial_nota_saida(+) = rt.sequencial_nota_saida
           and rt.sequencial_titulo_receber(+) = t.sequencial_titulo_receber
           and e.conta = t.codigo_empenho
           and t.origem in ('F','O','D')
           and t.sequencial_titulo_receber = i.sequencial_titulo_receber
           and ic.codigo_instrucao_cobranca = i.codigo_instrucao_cobranca
           and i.data between trunc(:data_base,'MM')  and :data_base
           and ic.campo_modificacao = 'A'
           and ic.tipo_modificacao = 'A'
           and ic.codigo_instrucao_cobranca not in (12,36)
        union all
        /* ABATIMENTOS - ACORDO COMERCIAL */
        select to_number(null) receitas_vendas
        ,      to_number(null) devolucao_vendas
        ,      to_number(null) estoque_inicial
        ,      to_number(null) compras
        ,      to_number(null) devolucao_compras
        ,      to_number(null) estoque_final
        ,      to_number(null) descontos_concedidos
        ,      to_number(null) juros_cobrados
        ,      to_number(null) abatimento_concedido
        ,      sum(to_number(i.complemento)) abatimento_acordo
        ,      to_number(null) baixa_cancelamento
        ,      to_number(null) descontos_obtidos
        ,      to_number(null) juros_pagos
        ,      to_number(null) receitas_diversas
          from tavro_fin.titulo_receber t
          ,    tavro_fin.cliente c
          ,    tavro_fin.especie_cobranca es
          ,    tavro_fis.conta_contabil e
          ,    tavro_mat.nota_saida ns
          ,    tavro_fin.relacionamento_titulo_receber rt
          ,    tavro_fin.instrucao_titulo i
          ,    tavro_fin.instrucao_cobranca ic
         where c.codigo_cliente = t.codigo_cliente
           and es.id_especie_cobranca = t.id_especie_cobranca
           and nvl(ns.situacao,'I') = 'I'
           and ns.sequencial_nota_saida(+) = rt.sequencial_nota_saida
           and rt.sequencial_titulo_receber(+) = t.sequencial_titulo_receber
           and e.conta = t.codigo_empenho
           and t.origem in ('F','O','D')
           and t.sequencial_titulo_receber = i.sequencial_titulo_receber
           and ic.codigo_instrucao_cobranca = i.codigo_instrucao_cobranca
           and i.data between trunc(:data_base,'MM')  and :data_base
           and ic.campo_modificacao = 'A'
           and ic.tipo_modificacao = 'A'
           and ic.codigo_instrucao_cobranca = 36 -- acordo comercial
        union all
        /* LIQUIDACOES - RECEBER */
        select to_number(null) receitas_vendas
        ,      to_number(null) devolucao_vendas
        ,      to_number(null) estoque_inicial
        ,      to_number(null) compras
        ,      to_number(null) devolucao_compras
        ,      to_number(null) estoque_final
        ,      sum(r.desconto1 + r.desconto2) descontos_concedidos
        ,      sum(r.acrescimo1 + r.acrescimo2) juros_cobrados
        ,      to_number(null) abatimento_concedido
        ,      to_number(null) abatimento_acordo
        ,      to_number(null) baixa_cancelamento
        ,      to_number(null) descontos_obtidos
        ,      to_number(null) juros_pagos
        ,      to_number(null) receitas_diversas
          from tavro_fin.titulo_receber t
          ,    tavro_fin.cliente c
          ,    tavro_fin.especie_cobranca es
          ,    tavro_fis.conta_contabil e
          ,    tavro_mat.nota_saida ns
          ,    tavro_fin.relacionamento_titulo_receber rt
          ,    tavro_fin.especie_titulo et
          ,    tavro_fin.recebimento_titulo r
          ,    tavro_fin.movimento_bancario m
          ,    tavro_fin.conta_corrente cc
          ,    tavro_fin.tipo_baixa tb
         where c.codigo_cliente = t.codigo_cliente
           and es.id_especie_cobranca = t.id_especie_cobranca
           and nvl(ns.situacao,'I') = 'I'
           and ns.sequencial_nota_saida(+) = rt.sequencial_nota_saida
           and rt.sequencial_titulo_receber(+) = t.sequencial_titulo_receber
           and e.conta = t.codigo_empenho
           and et.sequencial_especie_titulo = t.sequencial_especie_titulo
           and tb.codigo_tipo_baixa = r.codigo_tipo_baixa
           and cc.sequencial_conta_corrente = m.sequencial_conta_corrente
           and t.codigo_empresa = :codigo_empresa
           and t.origem in ('F','O','D')
           and t.sequencial_titulo_receber = r.sequencial_titulo_receber
           and r.data between trunc(:data_base,'MM') and :data_base
           and r.sequencial_movimento_bancario = m.sequencial_movimento_bancario
           and not exists (select 1
                             from tavro_fin.credito_identificado cid
                            where cid.id_recebimento_titulo   = r.id_recebimento_titulo) -- creditos indefinidos: ultimo ramo
        union all
        /* OUTRAS RECEITAS */
        select to_number(null) receitas_vendas
        ,      to_number(null) devolucao_vendas
        ,      to_number(null) estoque_inicial
        ,      to_number(null) compras
        ,      to_number(null) devolucao_compras
        ,      to_number(null) estoque_final
        ,      to_number(null) descontos_concedidos
        ,      to_number(null) juros_cobrados
        ,      to_number(null) abatimento_concedido
        ,      to_number(null) abatimento_acordo
        ,      to_number(null) baixa_cancelamento
        ,      to_number(null) descontos_obtidos
        ,      to_number(null) juros_pagos
        ,      sum(t.valor) receitas_diversas
          from tavro_fin.titulo_receber t
          ,    tavro_fin.cliente c
          ,    tavro_fin.especie_cobranca es
          ,    tavro_fis.conta_contabil e
          ,    tavro_mat.nota_saida ns
          ,    tavro_fin.relacionamento_titulo_receber rt
         where t.origem in ('O','D')
           and t.data_emissao between trunc(:data_base,'MM')  and :data_base
           and t.codigo_empresa = :codigo_empresa
           and c.codigo_cliente = t.codigo_cliente
           and es.id_especie_cobranca = t.id_especie_cobranca
           and nvl(ns.situacao,'I') = 'I'
           and ns.sequencial_nota_saida(+) = rt.sequencial_nota_saida
           and rt.sequencial_titulo_receber(+) = t.sequencial_titulo_receber
           and e.conta = t.codigo_empenho
        union all
        /* LIQUIDACOES */
        select to_number(null) receitas_vendas
        ,      to_number(null) devolucao_vendas
        ,      to_number(null) estoque_inicial
        ,      to_number(null) compras
        ,      to_number(null) devolucao_compras
        ,      to_number(null) estoque_final
        ,      to_number(null) descontos_concedidos
        ,      to_number(null) juros_cobrados
        ,      to_number(null) abatimento_concedido
        ,      to_number(null) abatimento_acordo
        ,      to_number(null) baixa_cancelamento
        ,      sum(pg.desconto1 + pg.desconto2) descontos_obtidos
        ,      sum(pg.acrescimo1 + pg.acrescimo2) juros_pagos
        ,      to_number(null) receitas_diversas
          from tavro_fin.titulo_pagar t
          ,    tavro_fin.custo_titulo_pagar ctp
          ,    tavro_fis.conta_contabil c
          ,    tavro_mat.fornecedor f
          ,    tavro_fin.pagamento_titulo pg
          ,    tavro_fin.movimento_bancario m
          ,    tavro_fin.conta_corrente cc
          ,    tavro_fin.tipo_baixa tb
         where c.conta = ctp.codigo_empenho
           and ctp.sequencial_titulo_pagar = t.sequencial_titulo_pagar
           and ctp.codigo_empenho = 57 -- fixo ate definir um padrao que torne o grupo financeiro um grupo de passivo
           and f.codigo_fornecedor = t.codigo_fornecedor
           and cc.sequencial_conta_corrente = m.sequencial_conta_corrente
           and m.sequencial_movimento_bancario = pg.sequencial_movimento_bancario
           and tb.codigo_tipo_baixa = pg.codigo_tipo_baixa
           and t.origem <> 'A'
           and t.codigo_empresa = :codigo_empresa
           and t.sequencial_titulo_pagar = pg.sequencial_titulo_pagar
           and pg.data between trunc(:data_base,'MM') and :data_base
        union all
        /* LIQUIDACOES - ADTO CLIENTES E CREDITOS INDEFINIDOS */
        select to_number(null) receitas_vendas
        ,      to_number(null) devolucao_vendas
        ,      to_number(null) estoque_inicial
        ,      to_number(null) compras
        ,      to_number(null) devolucao_compras
        ,      to_number(null) estoque_final
        ,      sum(r.desconto1 + r.desconto2) descontos_concedidos
        ,      sum(r.acrescimo1 + r.acrescimo2) juros_cobrados
        ,      to_number(null) abatimento_concedido
        ,      to_number(null) abatimento_acordo
        ,      to_number(null) baixa_cancelamento
        ,      to_number(null) descontos_obtidos
        ,      to_number(null) juros_pagos
        ,      to_number(null) receitas_diversas
          from tavro_fin.titulo_receber t
          ,    tavro_fin.cliente c
          ,    tavro_fin.especie_cobranca es
          ,    tavro_fis.conta_contabil e
          ,    tavro_mat.nota_saida ns
          ,    tavro_fin.relacionamento_titulo_receber rt
          ,    tavro_fin.recebimento_titulo r
          ,    tavro_fin.conta_corrente cc
          ,    tavro_fin.movimento_bancario m
          ,    tavro_fin.credito_identificado cid
          ,    tavro_fin.credito_indefinido ci
          ,    tavro_fin.tipo_baixa tb
         where c.codigo_cliente = t.codigo_cliente
           and es.id_especie_cobranca = t.id_especie_cobranca
           and nvl(ns.situacao,'I') = 'I'
           and ns.sequencial_nota_saida(+) = rt.sequencial_nota_saida
           and rt.sequencial_titulo_receber(+) = t.sequencial_titulo_receber
           and e.conta = t.codigo_empenho
           and tb.codigo_tipo_baixa = r.codigo_tipo_baixa
           and cc.sequencial_conta_corrente = m.sequencial_conta_corrente
           and t.codigo_empresa = :codigo_empresa
           and t.origem in ('F','O','D')
           and t.sequencial_titulo_receber = r.sequencial_titulo_receber
           and m.sequencial_movimento_bancario  = ci.sequencial_movimento_bancario
           and ci.id_credito_indefinido         = cid.id_credito_indefinido
           and cid.id_recebimento_titulo        = r.id_recebimento_titulo
           and r.data between trunc(:data_base,'MM') and :data_base
       )

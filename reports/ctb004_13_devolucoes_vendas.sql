-- 13 DEVOLUCOES DE VENDAS: sales returns of company 1 (their invoices, less rebates granted,
-- plus rebates reversed) less what was compensated or reimbursed, each term 0 when missing.
select 2,
       'PASSIVO',
       203,
       'COMPENSAÇÕES',
       'DV',
       1,
       'DEVOLUCOES DE VENDAS',
       '',
       '',
       nvl(sum(valor_devolucao),0)
       - nvl(sum(instrucao_devolucao),0)
       + nvl(sum(instrucao_estorno),0)
       - nvl(sum(compensado),0)
       - nvl(sum(ressarcido),0) saldo,
       (nvl(sum(valor_devolucao),0)
       - nvl(sum(instrucao_devolucao),0)
       + nvl(sum(instrucao_estorno),0)
       - nvl(sum(compensado),0)
       - nvl(sum(ressarcido),0)) * -1 saldo_computado
  from (
        -- The return invoices, once per bulletin.
        select ne.valor_total valor_devolucao,
               to_number(null) instrucao_devolucao,
               to_number(null) instrucao_estorno,
               to_number(null) compensado,
               to_number(null) ressarcido
          from tavro_ven.boletim_ocorrencia_dev b,
               tavro_mat.nota_entrada ne,
               tavro_fin.cliente c
         where ne.sequencial_nota_entrada = b.sequencial_nota_entrada
           and c.codigo_cliente = b.codigo_cliente
           and ne.data_entrada <= :data_base
           and ne.codigo_empresa = 1
        union all
        -- Rebates granted on the bulletins.
        select to_number(null),
               to_number(i.complemento),
               to_number(null),
               to_number(null),
               to_number(null)
          from tavro_ven.boletim_ocorrencia_dev b,
               tavro_fin.instrucao_titulo i,
               tavro_fin.instrucao_cobranca ic,
               tavro_mat.nota_entrada ne,
               tavro_fin.cliente c
         where i.id_boletim_ocorrencia_dev = b.id_boletim_ocorrencia_dev
           and ic.codigo_instrucao_cobranca = i.codigo_instrucao_cobranca
           and ic.tipo_modificacao = 'A'
           and i.data <= :data_base
           and ne.sequencial_nota_entrada = b.sequencial_nota_entrada
           and c.codigo_cliente = b.codigo_cliente
           and ne.codigo_empresa = 1
        union all
        -- Rebates reversed.
        select to_number(null),
               to_number(null),
               to_number(i.complemento),
               to_number(null),
               to_number(null)
          from tavro_ven.boletim_ocorrencia_dev b,
               tavro_fin.instrucao_titulo i,
               tavro_fin.instrucao_cobranca ic,
               tavro_mat.nota_entrada ne,
               tavro_fin.cliente c
         where i.id_boletim_ocorrencia_dev = b.id_boletim_ocorrencia_dev
           and ic.codigo_instrucao_cobranca = i.codigo_instrucao_cobranca
           and ic.tipo_modificacao = 'S'
           and i.data <= :data_base
           and ne.sequencial_nota_entrada = b.sequencial_nota_entrada
           and c.codigo_cliente = b.codigo_cliente
           and ne.codigo_empresa = 1
        union all
        -- Compensated: invoice payments tied to the return invoice.
        select to_number(null),
               to_number(null),
               to_number(null),
               p.valor_bruto,
               to_number(null)
          from (select distinct trp.sequencial_nota_entrada,
                                tpe.id_pagamento_fatura
                  from tavro_fin.transacao_receber_pagar trp,
                       tavro_fin.transacao_pagar_efetuada tpe
                 where tpe.id_transacao_pagamento = trp.id_transacao_pagamento) x,
               tavro_fin.pagamento_fatura p,
               tavro_mat.nota_entrada ne,
               tavro_fin.cliente c
         where p.id_pagamento_fatura = x.id_pagamento_fatura
           and p.data <= :data_base
           and ne.sequencial_nota_entrada = x.sequencial_nota_entrada
           and c.codigo_cliente = ne.codigo_cliente
           and exists (select 1
                         from tavro_ven.boletim_ocorrencia_dev b
                        where b.sequencial_nota_entrada = ne.sequencial_nota_entrada)
        union all
        -- Reimbursed: payments of the payables on the return invoice's due dates.
        select to_number(null),
               to_number(null),
               to_number(null),
               to_number(null),
               p.valor_bruto
          from tavro_mat.vencimentos_nota vn,
               tavro_fin.titulo_pagar tp,
               tavro_fin.pagamento_titulo p,
               tavro_mat.nota_entrada ne,
               tavro_fin.cliente c
         where ne.sequencial_nota_entrada = vn.sequencial_nota_entrada
           and tp.sequencial_titulo_pagar = vn.sequencial_titulo_pagar
           and p.sequencial_titulo_pagar = tp.sequencial_titulo_pagar
           and p.data <= :data_base
           and c.codigo_cliente = ne.codigo_cliente
           and exists (select 1
                         from tavro_ven.boletim_ocorrencia_dev b
                        where b.sequencial_nota_entrada = ne.sequencial_nota_entrada)
       )

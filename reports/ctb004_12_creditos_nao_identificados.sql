-- 12 CREDITOS NÃO IDENTIFICADOS: per unidentified credit (types I and V), its value less its
-- identifications up to the reference date from six sources; reversed credits and credits
-- fully identified are left out.
select 2,
       'PASSIVO',
       202,
       'ADIANTAMENTOS',
       'CI',
       2,
       'CREDITOS NÃO IDENTIFICADOS',
       '',
       '',
       sum(T.saldo) saldo,
       sum(T.saldo) * -1 saldo_computado
  from (select V.codigo_empresa,
               V.id_credito_indefinido,
               V.sequencial_movimento_bancario,
               V.data,
               V.banco,
               V.numero_conta,
               V.documento,
               V.valor,
               V.estornado,
               V.valor - sum(V.identificado) saldo
          from (
                -- Titulo: receipts of the credit's identifications.
                select CC.codigo_empresa,
                       C.id_credito_indefinido,
                       M.sequencial_movimento_bancario,
                       M.data,
                       B.nome banco,
                       CC.numero_conta,
                       M.documento,
                       C.valor,
                       decode(C.usuario_estorno, null, 0, 1) estornado,
                       'Titulo' tipo,
                       nvl(r.valor_liquido,0) identificado
                  from tavro_fin.credito_indefinido C,
                       tavro_fin.movimento_bancario M,
                       tavro_fin.conta_corrente CC,
                       tavro_fin.agencia A,
                       tavro_fin.banco B,
                       tavro_fin.credito_identificado ci,
                       tavro_fin.recebimento_titulo r
                 where C.tipo = 'I'
                   and M.sequencial_movimento_bancario = C.sequencial_movimento_bancario
                   and M.data <= :data_base
                   and CC.sequencial_conta_corrente = M.sequencial_conta_corrente
                   and A.sequencial_agencia = CC.sequencial_agencia
                   and B.codigo_banco = A.codigo_banco
                   and CC.codigo_empresa = decode(:codigo_empresa, 0, CC.codigo_empresa, :codigo_empresa)
                   and ci.id_credito_indefinido(+) = C.id_credito_indefinido
                   and r.id_recebimento_titulo(+) = ci.id_recebimento_titulo
                   and (r.data is null or r.data <= :data_base)
                union all
                -- Cheque: post-dated cheque movements on the credit's bank movement.
                select CC.codigo_empresa,
                       C.id_credito_indefinido,
                       M.sequencial_movimento_bancario,
                       M.data,
                       B.nome,
                       CC.numero_conta,
                       M.documento,
                       C.valor,
                       decode(C.usuario_estorno, null, 0, 1),
                       'Cheque',
                       h.valor_liquido
                  from tavro_fin.credito_indefinido C,
                       tavro_fin.movimento_bancario M,
                       tavro_fin.conta_corrente CC,
                       tavro_fin.agencia A,
                       tavro_fin.banco B,
                       tavro_fin.movimento_cheque_pre h
                 where C.tipo = 'I'
                   and M.sequencial_movimento_bancario = C.sequencial_movimento_bancario
                   and M.data <= :data_base
                   and CC.sequencial_conta_corrente = M.sequencial_conta_corrente
                   and A.sequencial_agencia = CC.sequencial_agencia
                   and B.codigo_banco = A.codigo_banco
                   and CC.codigo_empresa = decode(:codigo_empresa, 0, CC.codigo_empresa, :codigo_empresa)
                   and h.sequencial_movimento_bancario = M.sequencial_movimento_bancario
                   and h.data <= :data_base
                union all
                -- Devolucao: the credit's returns, by their own bank movement.
                select CC.codigo_empresa,
                       C.id_credito_indefinido,
                       M.sequencial_movimento_bancario,
                       M.data,
                       B.nome,
                       CC.numero_conta,
                       M.documento,
                       C.valor,
                       decode(C.usuario_estorno, null, 0, 1),
                       'Devolucao',
                       x.valor
                  from tavro_fin.credito_indefinido C,
                       tavro_fin.movimento_bancario M,
                       tavro_fin.conta_corrente CC,
                       tavro_fin.agencia A,
                       tavro_fin.banco B,
                       tavro_fin.credito_identificado_devolucao dv,
                       tavro_fin.movimento_bancario x
                 where C.tipo = 'I'
                   and M.sequencial_movimento_bancario = C.sequencial_movimento_bancario
                   and M.data <= :data_base
                   and CC.sequencial_conta_corrente = M.sequencial_conta_corrente
                   and A.sequencial_agencia = CC.sequencial_agencia
                   and B.codigo_banco = A.codigo_banco
                   and CC.codigo_empresa = decode(:codigo_empresa, 0, CC.codigo_empresa, :codigo_empresa)
                   and dv.id_credito_indefinido = C.id_credito_indefinido
                   and x.sequencial_movimento_bancario = dv.sequencial_movimento_bancario
                   and x.data <= :data_base
                union all
                -- Pendente: nothing yet on the credit's bank movement nor returned.
                select CC.codigo_empresa,
                       C.id_credito_indefinido,
                       M.sequencial_movimento_bancario,
                       M.data,
                       B.nome,
                       CC.numero_conta,
                       M.documento,
                       C.valor,
                       decode(C.usuario_estorno, null, 0, 1),
                       'Pendente',
                       0
                  from tavro_fin.credito_indefinido C,
                       tavro_fin.movimento_bancario M,
                       tavro_fin.conta_corrente CC,
                       tavro_fin.agencia A,
                       tavro_fin.banco B
                 where C.tipo = 'I'
                   and M.sequencial_movimento_bancario = C.sequencial_movimento_bancario
                   and M.data <= :data_base
                   and CC.sequencial_conta_corrente = M.sequencial_conta_corrente
                   and A.sequencial_agencia = CC.sequencial_agencia
                   and B.codigo_banco = A.codigo_banco
                   and CC.codigo_empresa = decode(:codigo_empresa, 0, CC.codigo_empresa, :codigo_empresa)
                   and not exists (select 1
                                     from tavro_fin.recebimento_titulo r
                                    where r.sequencial_movimento_bancario = M.sequencial_movimento_bancario
                                      and r.data <= :data_base)
                   and not exists (select 1
                                     from tavro_fin.movimento_cheque_pre h
                                    where h.sequencial_movimento_bancario = M.sequencial_movimento_bancario
                                      and h.data <= :data_base)
                   and not exists (select 1
                                     from tavro_fin.credito_identificado_devolucao dv,
                                          tavro_fin.movimento_bancario x
                                    where dv.id_credito_indefinido = C.id_credito_indefinido
                                      and x.sequencial_movimento_bancario = dv.sequencial_movimento_bancario
                                      and x.data <= :data_base)
                union all
                -- Pendente Indevido: credits of type V not given back by the date.
                select CC.codigo_empresa,
                       C.id_credito_indefinido,
                       M.sequencial_movimento_bancario,
                       M.data,
                       B.nome,
                       CC.numero_conta,
                       M.documento,
                       C.valor,
                       decode(C.usuario_estorno, null, 0, 1),
                       'Pendente Indevido',
                       0
                  from tavro_fin.credito_indefinido C,
                       tavro_fin.movimento_bancario M,
                       tavro_fin.conta_corrente CC,
                       tavro_fin.agencia A,
                       tavro_fin.banco B
                 where C.tipo = 'V'
                   and M.sequencial_movimento_bancario = C.sequencial_movimento_bancario
                   and M.data <= :data_base
                   and (C.DATA_DEVOLUCAO is null or C.DATA_DEVOLUCAO >= :data_base)
                   and CC.sequencial_conta_corrente = M.sequencial_conta_corrente
                   and A.sequencial_agencia = CC.sequencial_agencia
                   and B.codigo_banco = A.codigo_banco
                   and CC.codigo_empresa = decode(:codigo_empresa, 0, CC.codigo_empresa, :codigo_empresa)
                union all
                -- Devolucao Indevido: credits of type V given back by the date.
                select CC.codigo_empresa,
                       C.id_credito_indefinido,
                       M.sequencial_movimento_bancario,
                       M.data,
                       B.nome,
                       CC.numero_conta,
                       M.documento,
                       C.valor,
                       decode(C.usuario_estorno, null, 0, 1),
                       'Devolucao Indevido',
                       C.valor
                  from tavro_fin.credito_indefinido C,
                       tavro_fin.movimento_bancario M,
                       tavro_fin.conta_corrente CC,
                       tavro_fin.agencia A,
                       tavro_fin.banco B
                 where C.tipo = 'V'
                   and C.DATA_DEVOLUCAO <= :data_base
                   and M.sequencial_movimento_bancario = C.sequencial_movimento_bancario
                   and CC.sequencial_conta_corrente = M.sequencial_conta_corrente
                   and A.sequencial_agencia = CC.sequencial_agencia
                   and B.codigo_banco = A.codigo_banco
                   and CC.codigo_empresa = decode(:codigo_empresa, 0, CC.codigo_empresa, :codigo_empresa)
               ) V
         group by V.codigo_empresa,
                  V.id_credito_indefinido,
                  V.sequencial_movimento_bancario,
                  V.data,
                  V.banco,
                  V.numero_conta,
                  V.documento,
                  V.valor,
                  V.estornado
       ) T
 where T.saldo > 0
   and T.estornado = 0

-- 11 ADIANTAMENTO CLIENTES: customer advances (unidentified credits of type A) not identified
-- at the reference date, less what receipts, post-dated cheques and returns took from them.
select 2,
       'PASSIVO',
       202,
       'ADIANTAMENTOS',
       'AC',
       1,
       'ADIANTAMENTO CLIENTES',
       '',
       '',
       sum(v.valor - v.identificado) saldo,
       sum(v.valor - v.identificado) * -1 saldo_computado
  from (select I.VALOR valor,
               nvl((select sum(r.valor_liquido)
                      from tavro_fin.recebimento_titulo r
                     where r.sequencial_movimento_bancario = M.sequencial_movimento_bancario
                       and r.data <= :data_base), 0)
             + nvl((select sum(h.valor_liquido)
                      from tavro_fin.movimento_cheque_pre h
                     where h.sequencial_movimento_bancario = M.sequencial_movimento_bancario
                       and h.data <= :data_base), 0)
             + nvl((select sum(x.valor)
                      from tavro_fin.credito_identificado_devolucao dv,
                           tavro_fin.movimento_bancario x
                     where dv.id_credito_indefinido = I.id_credito_indefinido
                       and x.sequencial_movimento_bancario = dv.sequencial_movimento_bancario
                       and x.data <= :data_base), 0) identificado
          from tavro_fin.credito_indefinido I,
               tavro_fin.movimento_bancario M,
               tavro_fin.conta_corrente C,
               tavro_fin.agencia A,
               tavro_fis.empresa EM,
               tavro_fin.cliente CL
         where I.TIPO = 'A'
           AND M.sequencial_movimento_bancario = I.sequencial_movimento_bancario
           AND M.DATA <= :DATA_BASE
           AND C.sequencial_conta_corrente = M.sequencial_conta_corrente
           AND A.sequencial_agencia = C.sequencial_agencia
           AND EM.codigo_empresa = C.codigo_empresa
           AND C.codigo_empresa = decode(:codigo_empresa, 0, C.codigo_empresa, :codigo_empresa)
           AND CL.codigo_cliente(+) = I.codigo_cliente
           AND (I.DATA_IDENTIFICACAO IS NULL
           AND I.USUARIO_ESTORNO IS NULL
           OR (I.DATA_IDENTIFICACAO > :DATA_BASE))
       ) v

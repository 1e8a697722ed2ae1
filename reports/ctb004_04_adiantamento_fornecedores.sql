-- 4 ADIANTAMENTO FORNECEDORES: supplier advance titles (origin A, not refused, paid out by the
-- reference date, no travel advance) still open: advance value minus what was compensated and
-- reimbursed by documents dated up to the reference date. Six sources, one per way an advance
-- gets used; amounts in national currency (a title without index is in national currency).
select 1,
       'ATIVO',
       104,
       'ADIANTAMENTOS',
       'AF',
       1,
       'ANDIANTAMENTO FORNECEDORES',
       '',
       '',
       (sum(tmp3.valor_adiantamento) - sum(tmp3.t_compensado) - sum(tmp3.t_resarcido)) saldo,
       (sum(tmp3.valor_adiantamento) - sum(tmp3.t_compensado) - sum(tmp3.t_resarcido)) saldo_computado
  from (select TMP2.*
          from (SELECT TMP.CODIGO_FORNECEDOR,
                       TMP.RAZAO_SOCIAL,
                       TMP.CODIGO_EMPRESA,
                       TMP.NOME_EMPRESA,
                       TMP.CHAVE,
                       TMP.NUMERO_TITULO,
                       TMP.DATA_BAIXA,
                       TMP.VALOR_ADIANTAMENTO,
                       SUM(CASE WHEN TMP.DATA_DOC <= :DATA_BASE THEN NVL(TMP.COMPENSADO, 0) ELSE 0 END) T_COMPENSADO,
                       SUM(CASE WHEN TMP.DATA_DOC <= :DATA_BASE THEN NVL(TMP.RESARCIDO, 0) ELSE 0 END) T_RESARCIDO
                  FROM (
                        -- Titles reimbursed: each receivable that gives back an advance record.
                        SELECT F.CODIGO_FORNECEDOR,
                               F.RAZAO_SOCIAL,
                               E.CODIGO_EMPRESA,
                               E.RAZAO_SOCIAL NOME_EMPRESA,
                               TP.SEQUENCIAL_TITULO_PAGAR CHAVE,
                               TP.NUMERO_TITULO,
                               TP.DATA_BAIXA,
                               'R' TIPO,
                               ADF.VALOR_ADIANTAMENTO
                                 * DECODE(NVL(TP.CODIGO_INDICE, CT.MOEDA_NACIONAL), CT.MOEDA_NACIONAL, 1,
                                          DECODE(TP.VALOR_FECHAMENTO_CAMBIO,0,TAVRO_FIN.VALOR_INDICE(TP.CODIGO_INDICE, TP.DATA_EMISSAO),TP.VALOR_FECHAMENTO_CAMBIO)) VALOR_ADIANTAMENTO,
                               0 COMPENSADO,
                               (TR.VALOR - TAVRO_FIN.PKG_TITULO_RECEBER.VALOR_ABERTO(TR.SEQUENCIAL_TITULO_RECEBER,:DATA_BASE))
                                 * DECODE(NVL(TR.CODIGO_INDICE, CT.MOEDA_NACIONAL), CT.MOEDA_NACIONAL, 1,
                                          DECODE(TR.VALOR_FECHAMENTO_CAMBIO,0,TAVRO_FIN.VALOR_INDICE(TR.CODIGO_INDICE, TR.DATA_EMISSAO),TR.VALOR_FECHAMENTO_CAMBIO)) RESARCIDO,
                               TR.DATA_EMISSAO DATA_DOC
                          FROM TAVRO_FIN.TITULO_PAGAR TP,
                               TAVRO_MAT.FORNECEDOR F,
                               TAVRO_FIS.EMPRESA E,
                               TAVRO.CONFIG_TAVRO CT,
                               TAVRO_FIN.ADIANTAMENTO_FORNECEDOR ADF,
                               TAVRO_FIN.ADIANTAMENTO_RESARCIMENTO AR,
                               TAVRO_FIN.TITULO_RECEBER TR
                         WHERE TP.ORIGEM = 'A'
                           AND NVL(TP.SITUACAO_APROVACAO, 'N') <> 'R'
                           AND TP.DATA_BAIXA <= :DATA_BASE
                           AND TP.CODIGO_EMPRESA = DECODE(:CODIGO_EMPRESA, 0, TP.CODIGO_EMPRESA, :CODIGO_EMPRESA)
                           AND F.CODIGO_FORNECEDOR = TP.CODIGO_FORNECEDOR
                           AND E.CODIGO_EMPRESA = TP.CODIGO_EMPRESA
                           AND ADF.SEQUENCIAL_TITULO_PAGAR = TP.SEQUENCIAL_TITULO_PAGAR
                           AND AR.ID_ADIANTAMENTO_FORNECEDOR = ADF.ID_ADIANTAMENTO_FORNECEDOR
                           AND TR.SEQUENCIAL_TITULO_RECEBER = AR.SEQUENCIAL_TITULO_RECEBER
                           AND NOT EXISTS (SELECT 1
                                             FROM TAVRO_VEN.ADIANTAMENTO_VIAGEM AV
                                            WHERE AV.ID_ADIANTAMENTO_FORNECEDOR = ADF.ID_ADIANTAMENTO_FORNECEDOR)
                        UNION ALL
                        -- Compensated by invoices: each due date of a purchase invoice paid by the advance.
                        SELECT F.CODIGO_FORNECEDOR,
                               F.RAZAO_SOCIAL,
                               E.CODIGO_EMPRESA,
                               E.RAZAO_SOCIAL NOME_EMPRESA,
                               TP.SEQUENCIAL_TITULO_PAGAR CHAVE,
                               TP.NUMERO_TITULO,
                               TP.DATA_BAIXA,
                               'N' TIPO,
                               TP.VALOR
                                 * DECODE(NVL(TP.CODIGO_INDICE, CT.MOEDA_NACIONAL), CT.MOEDA_NACIONAL, 1,
                                          DECODE(TP.VALOR_FECHAMENTO_CAMBIO,0,TAVRO_FIN.VALOR_INDICE(TP.CODIGO_INDICE, TP.DATA_EMISSAO),TP.VALOR_FECHAMENTO_CAMBIO)) VALOR_ADIANTAMENTO,
                               VN.VALOR_PAGO
                                 * DECODE(NVL(TP.CODIGO_INDICE, CT.MOEDA_NACIONAL), CT.MOEDA_NACIONAL, 1,
                                          DECODE(TP.VALOR_FECHAMENTO_CAMBIO,0,TAVRO_FIN.VALOR_INDICE(TP.CODIGO_INDICE, TP.DATA_EMISSAO),TP.VALOR_FECHAMENTO_CAMBIO)) COMPENSADO,
                               0 RESARCIDO,
                               NE.DATA_ENTRADA DATA_DOC
                          FROM TAVRO_FIN.TITULO_PAGAR TP,
                               TAVRO_MAT.FORNECEDOR F,
                               TAVRO_FIS.EMPRESA E,
                               TAVRO.CONFIG_TAVRO CT,
                               TAVRO_MAT.VENCIMENTOS_NOTA VN,
                               TAVRO_MAT.NOTA_ENTRADA NE
                         WHERE TP.ORIGEM = 'A'
                           AND NVL(TP.SITUACAO_APROVACAO, 'N') <> 'R'
                           AND TP.DATA_BAIXA <= :DATA_BASE
                           AND TP.CODIGO_EMPRESA = DECODE(:CODIGO_EMPRESA, 0, TP.CODIGO_EMPRESA, :CODIGO_EMPRESA)
                           AND F.CODIGO_FORNECEDOR = TP.CODIGO_FORNECEDOR
                           AND E.CODIGO_EMPRESA = TP.CODIGO_EMPRESA
                           AND VN.SEQUENCIAL_TITULO_PAGAR = TP.SEQUENCIAL_TITULO_PAGAR
                           AND NE.SEQUENCIAL_NOTA_ENTRADA = VN.SEQUENCIAL_NOTA_ENTRADA
                           AND NOT EXISTS (SELECT 1
                                             FROM TAVRO_FIN.ADIANTAMENTO_FORNECEDOR AFV,
                                                  TAVRO_VEN.ADIANTAMENTO_VIAGEM AV
                                            WHERE AFV.SEQUENCIAL_TITULO_PAGAR = TP.SEQUENCIAL_TITULO_PAGAR
                                              AND AV.ID_ADIANTAMENTO_FORNECEDOR = AFV.ID_ADIANTAMENTO_FORNECEDOR)
                        UNION ALL
                        -- Compensated with another advance title: the titles this advance paid, per
                        -- advance record, paying title and transaction date; titles without any
                        -- reimbursement record, groups that do not pay more than the advance.
                        SELECT T.CODIGO_FORNECEDOR,
                               T.RAZAO_SOCIAL,
                               T.CODIGO_EMPRESA,
                               T.NOME_EMPRESA,
                               T.CHAVE,
                               T.NUMERO_TITULO,
                               T.DATA_BAIXA,
                               T.TIPO,
                               T.VALOR_ADIANTAMENTO,
                               T.COMPENSADO,
                               T.RESARCIDO,
                               T.DATA_DOC
                          FROM (SELECT F.CODIGO_FORNECEDOR,
                                       F.RAZAO_SOCIAL,
                                       E.CODIGO_EMPRESA,
                                       E.RAZAO_SOCIAL NOME_EMPRESA,
                                       TP.SEQUENCIAL_TITULO_PAGAR CHAVE,
                                       TP.NUMERO_TITULO,
                                       TP.DATA_BAIXA,
                                       'N' TIPO,
                                       NVL(ADF.VALOR_ADIANTAMENTO, TP.VALOR)
                                         * DECODE(NVL(TP.CODIGO_INDICE, CT.MOEDA_NACIONAL), CT.MOEDA_NACIONAL, 1,
                                                  DECODE(TP.VALOR_FECHAMENTO_CAMBIO,0,TAVRO_FIN.VALOR_INDICE(TP.CODIGO_INDICE, TP.DATA_EMISSAO),TP.VALOR_FECHAMENTO_CAMBIO)) VALOR_ADIANTAMENTO,
                                       SUM(PTA.VALOR_PAGO)
                                         * DECODE(NVL(TP.CODIGO_INDICE, CT.MOEDA_NACIONAL), CT.MOEDA_NACIONAL, 1,
                                                  DECODE(TP.VALOR_FECHAMENTO_CAMBIO,0,TAVRO_FIN.VALOR_INDICE(TP.CODIGO_INDICE, TP.DATA_EMISSAO),TP.VALOR_FECHAMENTO_CAMBIO)) COMPENSADO,
                                       0 RESARCIDO,
                                       TTP.DATA DATA_DOC,
                                       (NVL(VN.VALOR_PAGO, 0)+
                                        SUM(PTA.VALOR_PAGO
                                            + NVL(TAVRO_FIN.PKG_ADIANTAMENTO_FORNECEDOR.VALOR_RESSARCIMENTO(ADF.ID_ADIANTAMENTO_FORNECEDOR, :DATA_BASE), 0)))
                                         * DECODE(NVL(TP.CODIGO_INDICE, CT.MOEDA_NACIONAL), CT.MOEDA_NACIONAL, 1,
                                                  DECODE(TP.VALOR_FECHAMENTO_CAMBIO,0,TAVRO_FIN.VALOR_INDICE(TP.CODIGO_INDICE, TP.DATA_EMISSAO),TP.VALOR_FECHAMENTO_CAMBIO)) TOTAL_COMPENSADO
                                  FROM TAVRO_FIN.TITULO_PAGAR TP,
                                       TAVRO_MAT.FORNECEDOR F,
                                       TAVRO_FIS.EMPRESA E,
                                       TAVRO.CONFIG_TAVRO CT,
                                       TAVRO_FIN.PAGAMENTO_TIT_COM_ADIANTAMENTO PTA,
                                       TAVRO_FIN.TRANSACAO_TITULO_PAGAR TTP,
                                       TAVRO_FIN.ADIANTAMENTO_FORNECEDOR ADF,
                                       (SELECT V.SEQUENCIAL_TITULO_PAGAR,
                                               SUM(V.VALOR_PAGO) VALOR_PAGO
                                          FROM TAVRO_MAT.VENCIMENTOS_NOTA V
                                         GROUP BY V.SEQUENCIAL_TITULO_PAGAR) VN
                                 WHERE TP.ORIGEM = 'A'
                                   AND NVL(TP.SITUACAO_APROVACAO, 'N') <> 'R'
                                   AND TP.DATA_BAIXA <= :DATA_BASE
                                   AND TP.CODIGO_EMPRESA = DECODE(:CODIGO_EMPRESA, 0, TP.CODIGO_EMPRESA, :CODIGO_EMPRESA)
                                   AND F.CODIGO_FORNECEDOR = TP.CODIGO_FORNECEDOR
                                   AND E.CODIGO_EMPRESA = TP.CODIGO_EMPRESA
                                   AND PTA.SEQUENCIAL_TITULO_ADIANTAMENTO = TP.SEQUENCIAL_TITULO_PAGAR
                                   AND TTP.ID_TRANSACAO_TITULO_PAGAR = PTA.ID_TRANSACAO_TITULO_PAGAR
                                   AND ADF.SEQUENCIAL_TITULO_PAGAR(+) = TP.SEQUENCIAL_TITULO_PAGAR
                                   AND VN.SEQUENCIAL_TITULO_PAGAR(+) = TP.SEQUENCIAL_TITULO_PAGAR
                                   AND NOT EXISTS (SELECT 1
                                                     FROM TAVRO_FIN.ADIANTAMENTO_FORNECEDOR AFR,
                                                          TAVRO_FIN.ADIANTAMENTO_RESARCIMENTO AR
                                                    WHERE AFR.SEQUENCIAL_TITULO_PAGAR = TP.SEQUENCIAL_TITULO_PAGAR
                                                      AND AR.ID_ADIANTAMENTO_FORNECEDOR = AFR.ID_ADIANTAMENTO_FORNECEDOR)
                                   AND NOT EXISTS (SELECT 1
                                                     FROM TAVRO_FIN.ADIANTAMENTO_FORNECEDOR AFV,
                                                          TAVRO_VEN.ADIANTAMENTO_VIAGEM AV
                                                    WHERE AFV.SEQUENCIAL_TITULO_PAGAR = TP.SEQUENCIAL_TITULO_PAGAR
                                                      AND AV.ID_ADIANTAMENTO_FORNECEDOR = AFV.ID_ADIANTAMENTO_FORNECEDOR)
                                 GROUP BY F.CODIGO_FORNECEDOR,
                                          F.RAZAO_SOCIAL,
                                          E.CODIGO_EMPRESA,
                                          E.RAZAO_SOCIAL,
                                          TP.SEQUENCIAL_TITULO_PAGAR,
                                          TP.NUMERO_TITULO,
                                          TP.DATA_BAIXA,
                                          TP.VALOR,
                                          TP.CODIGO_INDICE,
                                          TP.VALOR_FECHAMENTO_CAMBIO,
                                          TP.DATA_EMISSAO,
                                          CT.MOEDA_NACIONAL,
                                          ADF.ID_ADIANTAMENTO_FORNECEDOR,
                                          ADF.VALOR_ADIANTAMENTO,
                                          PTA.SEQUENCIAL_TITULO_PAGAR,
                                          TTP.DATA,
                                          VN.VALOR_PAGO
                               ) T
                         WHERE T.TOTAL_COMPENSADO <= T.VALOR_ADIANTAMENTO
                        UNION ALL
                        -- Compensated by occurrence: the company's advance occurrence on the title,
                        -- dated by its complement.
                        SELECT F.CODIGO_FORNECEDOR,
                               F.RAZAO_SOCIAL,
                               E.CODIGO_EMPRESA,
                               E.RAZAO_SOCIAL NOME_EMPRESA,
                               TP.SEQUENCIAL_TITULO_PAGAR CHAVE,
                               TP.NUMERO_TITULO,
                               TP.DATA_BAIXA,
                               'N' TIPO,
                               TP.VALOR
                                 * DECODE(NVL(TP.CODIGO_INDICE, CT.MOEDA_NACIONAL), CT.MOEDA_NACIONAL, 1,
                                          DECODE(TP.VALOR_FECHAMENTO_CAMBIO,0,TAVRO_FIN.VALOR_INDICE(TP.CODIGO_INDICE, TP.DATA_EMISSAO),TP.VALOR_FECHAMENTO_CAMBIO)) VALOR_ADIANTAMENTO,
                               (TP.VALOR
                                - NVL(TAVRO_FIN.PKG_TITULO_PAGAR.ValorCompensacaoAdiantamento(TP.SEQUENCIAL_TITULO_PAGAR, :DATA_BASE),0)
                                - NVL(VN.VALOR_PAGO, 0))
                                 * DECODE(NVL(TP.CODIGO_INDICE, CT.MOEDA_NACIONAL), CT.MOEDA_NACIONAL, 1,
                                          DECODE(TP.VALOR_FECHAMENTO_CAMBIO,0,TAVRO_FIN.VALOR_INDICE(TP.CODIGO_INDICE, TP.DATA_EMISSAO),TP.VALOR_FECHAMENTO_CAMBIO)) COMPENSADO,
                               0 RESARCIDO,
                               TO_DATE(replace(HO.COMPLEMENTO,'.',NULL),'DD/MM/YYYY') DATA_DOC
                          FROM TAVRO_FIN.TITULO_PAGAR TP,
                               TAVRO_MAT.FORNECEDOR F,
                               TAVRO_FIS.EMPRESA E,
                               TAVRO.CONFIG_TAVRO CT,
                               TAVRO_FIN.HISTORICO_OCORRENCIA HO,
                               TAVRO_FIN.PARAMETROS P,
                               (SELECT V.SEQUENCIAL_TITULO_PAGAR,
                                       SUM(V.VALOR_PAGO) VALOR_PAGO
                                  FROM TAVRO_MAT.VENCIMENTOS_NOTA V
                                 GROUP BY V.SEQUENCIAL_TITULO_PAGAR) VN
                         WHERE TP.ORIGEM = 'A'
                           AND NVL(TP.SITUACAO_APROVACAO, 'N') <> 'R'
                           AND TP.DATA_BAIXA <= :DATA_BASE
                           AND TP.CODIGO_EMPRESA = DECODE(:CODIGO_EMPRESA, 0, TP.CODIGO_EMPRESA, :CODIGO_EMPRESA)
                           AND F.CODIGO_FORNECEDOR = TP.CODIGO_FORNECEDOR
                           AND E.CODIGO_EMPRESA = TP.CODIGO_EMPRESA
                           AND HO.SEQUENCIAL_TITULO_PAGAR = TP.SEQUENCIAL_TITULO_PAGAR
                           AND P.CODIGO_EMPRESA = TP.CODIGO_EMPRESA
                           AND HO.ID_OCORRENCIA_PAGAR = P.OCORRENCIA_ADIANTAMENTO
                           AND VN.SEQUENCIAL_TITULO_PAGAR(+) = TP.SEQUENCIAL_TITULO_PAGAR
                           AND NOT EXISTS (SELECT 1
                                             FROM TAVRO_FIN.ADIANTAMENTO_FORNECEDOR AFV,
                                                  TAVRO_VEN.ADIANTAMENTO_VIAGEM AV
                                            WHERE AFV.SEQUENCIAL_TITULO_PAGAR = TP.SEQUENCIAL_TITULO_PAGAR
                                              AND AV.ID_ADIANTAMENTO_FORNECEDOR = AFV.ID_ADIANTAMENTO_FORNECEDOR)
                        UNION ALL
                        -- Compensated by the title's own invoice: an entry invoice on the title and
                        -- no due dates, up to the title's value.
                        SELECT F.CODIGO_FORNECEDOR,
                               F.RAZAO_SOCIAL,
                               E.CODIGO_EMPRESA,
                               E.RAZAO_SOCIAL NOME_EMPRESA,
                               TP.SEQUENCIAL_TITULO_PAGAR CHAVE,
                               TP.NUMERO_TITULO,
                               TP.DATA_BAIXA,
                               'N' TIPO,
                               TP.VALOR
                                 * DECODE(NVL(TP.CODIGO_INDICE, CT.MOEDA_NACIONAL), CT.MOEDA_NACIONAL, 1,
                                          DECODE(TP.VALOR_FECHAMENTO_CAMBIO,0,TAVRO_FIN.VALOR_INDICE(TP.CODIGO_INDICE, TP.DATA_EMISSAO),TP.VALOR_FECHAMENTO_CAMBIO)) VALOR_ADIANTAMENTO,
                               CASE WHEN (NE.VALOR_TOTAL > TP.VALOR) THEN TP.VALOR ELSE NE.VALOR_TOTAL END
                                 * DECODE(NVL(TP.CODIGO_INDICE, CT.MOEDA_NACIONAL), CT.MOEDA_NACIONAL, 1,
                                          DECODE(TP.VALOR_FECHAMENTO_CAMBIO,0,TAVRO_FIN.VALOR_INDICE(TP.CODIGO_INDICE, TP.DATA_EMISSAO),TP.VALOR_FECHAMENTO_CAMBIO)) COMPENSADO,
                               0 RESARCIDO,
                               NE.DATA_EMISSAO DATA_DOC
                          FROM TAVRO_FIN.TITULO_PAGAR TP,
                               TAVRO_MAT.FORNECEDOR F,
                               TAVRO_FIS.EMPRESA E,
                               TAVRO.CONFIG_TAVRO CT,
                               TAVRO_MAT.NOTA_ENTRADA NE
                         WHERE TP.ORIGEM = 'A'
                           AND NVL(TP.SITUACAO_APROVACAO, 'N') <> 'R'
                           AND TP.DATA_BAIXA <= :DATA_BASE
                           AND TP.CODIGO_EMPRESA = DECODE(:CODIGO_EMPRESA, 0, TP.CODIGO_EMPRESA, :CODIGO_EMPRESA)
                           AND F.CODIGO_FORNECEDOR = TP.CODIGO_FORNECEDOR
                           AND E.CODIGO_EMPRESA = TP.CODIGO_EMPRESA
                           AND TP.SEQUENCIAL_NOTA_ENTRADA IS NOT NULL
                           AND NE.SEQUENCIAL_NOTA_ENTRADA = TP.SEQUENCIAL_NOTA_ENTRADA
                           AND NOT EXISTS (SELECT 1
                                             FROM TAVRO_MAT.VENCIMENTOS_NOTA V
                                            WHERE V.SEQUENCIAL_TITULO_PAGAR = TP.SEQUENCIAL_TITULO_PAGAR)
                           AND NOT EXISTS (SELECT 1
                                             FROM TAVRO_FIN.ADIANTAMENTO_FORNECEDOR AFV,
                                                  TAVRO_VEN.ADIANTAMENTO_VIAGEM AV
                                            WHERE AFV.SEQUENCIAL_TITULO_PAGAR = TP.SEQUENCIAL_TITULO_PAGAR
                                              AND AV.ID_ADIANTAMENTO_FORNECEDOR = AFV.ID_ADIANTAMENTO_FORNECEDOR)
                        UNION ALL
                        -- Compensation of the advance records: every advance title whose records (or
                        -- its value) differ from what invoices and records compensated.
                        SELECT T.CODIGO_FORNECEDOR,
                               T.RAZAO_SOCIAL,
                               T.CODIGO_EMPRESA,
                               T.NOME_EMPRESA,
                               T.CHAVE,
                               T.NUMERO_TITULO,
                               T.DATA_BAIXA,
                               T.TIPO,
                               T.VALOR_ADIANTAMENTO,
                               T.COMPENSADO,
                               T.RESARCIDO,
                               T.DATA_DOC
                          FROM (SELECT F.CODIGO_FORNECEDOR,
                                       F.RAZAO_SOCIAL,
                                       E.CODIGO_EMPRESA,
                                       E.RAZAO_SOCIAL NOME_EMPRESA,
                                       TP.SEQUENCIAL_TITULO_PAGAR CHAVE,
                                       TP.NUMERO_TITULO,
                                       TP.DATA_BAIXA,
                                       'N' TIPO,
                                       TP.VALOR
                                         * DECODE(NVL(TP.CODIGO_INDICE, CT.MOEDA_NACIONAL), CT.MOEDA_NACIONAL, 1,
                                                  DECODE(TP.VALOR_FECHAMENTO_CAMBIO,0,TAVRO_FIN.VALOR_INDICE(TP.CODIGO_INDICE, TP.DATA_EMISSAO),TP.VALOR_FECHAMENTO_CAMBIO)) VALOR_ADIANTAMENTO,
                                       AFC.VALOR_COMPENSADO
                                         * DECODE(NVL(TP.CODIGO_INDICE, CT.MOEDA_NACIONAL), CT.MOEDA_NACIONAL, 1,
                                                  DECODE(TP.VALOR_FECHAMENTO_CAMBIO,0,TAVRO_FIN.VALOR_INDICE(TP.CODIGO_INDICE, TP.DATA_EMISSAO),TP.VALOR_FECHAMENTO_CAMBIO)) COMPENSADO,
                                       0 RESARCIDO,
                                       TP.DATA_EMISSAO DATA_DOC,
                                       AFC.VALOR_ADIANTAMENTO
                                         * DECODE(NVL(TP.CODIGO_INDICE, CT.MOEDA_NACIONAL), CT.MOEDA_NACIONAL, 1,
                                                  DECODE(TP.VALOR_FECHAMENTO_CAMBIO,0,TAVRO_FIN.VALOR_INDICE(TP.CODIGO_INDICE, TP.DATA_EMISSAO),TP.VALOR_FECHAMENTO_CAMBIO)) VALOR_ADIANTAMENTO_FOR,
                                       (NVL(VN.VALOR_PAGO, 0) + NVL(AFC.VALOR_COMPENSADO, 0))
                                         * DECODE(NVL(TP.CODIGO_INDICE, CT.MOEDA_NACIONAL), CT.MOEDA_NACIONAL, 1,
                                                  DECODE(TP.VALOR_FECHAMENTO_CAMBIO,0,TAVRO_FIN.VALOR_INDICE(TP.CODIGO_INDICE, TP.DATA_EMISSAO),TP.VALOR_FECHAMENTO_CAMBIO)) VALOR_COMPENSADO_FOR
                                  FROM TAVRO_FIN.TITULO_PAGAR TP,
                                       TAVRO_MAT.FORNECEDOR F,
                                       TAVRO_FIS.EMPRESA E,
                                       TAVRO.CONFIG_TAVRO CT,
                                       (SELECT A.SEQUENCIAL_TITULO_PAGAR,
                                               SUM(A.VALOR_ADIANTAMENTO) VALOR_ADIANTAMENTO,
                                               SUM(TAVRO_FIN.PKG_TITULO_PAGAR.ValorCompensacaoAdiantamento(A.SEQUENCIAL_TITULO_PAGAR, :DATA_BASE)) VALOR_COMPENSADO
                                          FROM TAVRO_FIN.ADIANTAMENTO_FORNECEDOR A
                                         GROUP BY A.SEQUENCIAL_TITULO_PAGAR) AFC,
                                       (SELECT V.SEQUENCIAL_TITULO_PAGAR,
                                               SUM(V.VALOR_PAGO) VALOR_PAGO
                                          FROM TAVRO_MAT.VENCIMENTOS_NOTA V
                                         GROUP BY V.SEQUENCIAL_TITULO_PAGAR) VN
                                 WHERE TP.ORIGEM = 'A'
                                   AND NVL(TP.SITUACAO_APROVACAO, 'N') <> 'R'
                                   AND TP.DATA_BAIXA <= :DATA_BASE
                                   AND TP.CODIGO_EMPRESA = DECODE(:CODIGO_EMPRESA, 0, TP.CODIGO_EMPRESA, :CODIGO_EMPRESA)
                                   AND F.CODIGO_FORNECEDOR = TP.CODIGO_FORNECEDOR
                                   AND E.CODIGO_EMPRESA = TP.CODIGO_EMPRESA
                                   AND AFC.SEQUENCIAL_TITULO_PAGAR(+) = TP.SEQUENCIAL_TITULO_PAGAR
                                   AND VN.SEQUENCIAL_TITULO_PAGAR(+) = TP.SEQUENCIAL_TITULO_PAGAR
                                   AND NOT EXISTS (SELECT 1
                                                     FROM TAVRO_FIN.ADIANTAMENTO_FORNECEDOR AFV,
                                                          TAVRO_VEN.ADIANTAMENTO_VIAGEM AV
                                                    WHERE AFV.SEQUENCIAL_TITULO_PAGAR = TP.SEQUENCIAL_TITULO_PAGAR
                                                      AND AV.ID_ADIANTAMENTO_FORNECEDOR = AFV.ID_ADIANTAMENTO_FORNECEDOR)
                               ) T
                         WHERE DECODE(NVL(T.VALOR_ADIANTAMENTO_FOR,0),0,T.VALOR_ADIANTAMENTO, NVL(T.VALOR_ADIANTAMENTO_FOR,0)) <> NVL(T.VALOR_COMPENSADO_FOR,0)
                           AND ((T.COMPENSADO > 0
                                 AND EXISTS (SELECT 1
                                               FROM TAVRO_FIN.ADIANTAMENTO_FORNECEDOR AFR,
                                                    TAVRO_FIN.ADIANTAMENTO_RESARCIMENTO AR
                                              WHERE AFR.SEQUENCIAL_TITULO_PAGAR = T.CHAVE
                                                AND AR.ID_ADIANTAMENTO_FORNECEDOR = AFR.ID_ADIANTAMENTO_FORNECEDOR))
                                OR T.COMPENSADO = 0)
                       ) TMP
                 GROUP BY TMP.CODIGO_FORNECEDOR,
                          TMP.RAZAO_SOCIAL,
                          TMP.CODIGO_EMPRESA,
                          TMP.NOME_EMPRESA,
                          TMP.CHAVE,
                          TMP.NUMERO_TITULO,
                          TMP.DATA_BAIXA,
                          TMP.VALOR_ADIANTAMENTO
               ) TMP2
         WHERE (TMP2.T_COMPENSADO + TMP2.T_RESARCIDO) < TMP2.VALOR_ADIANTAMENTO
       ) tmp3

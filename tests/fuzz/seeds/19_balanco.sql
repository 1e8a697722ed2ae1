-- Balance sheet (CTB004): the outer select. Row controls let the layout print each group's total
-- on its last row; rowcontrol_num closes the order so that row is also the last one printed.
select codigo_grande_grupo,
       descricao_grande_grupo,
       codigo_grupo,
       descricao_grupo,
       origem,
       codigo_subgrupo,
       descricao_subgrupo,
       detalhes_1,
       detalhes_2,
       saldo,
       saldo_computado,
       COUNT(*) OVER(PARTITION BY codigo_grupo) AS rowcontrol_count,
       ROW_NUMBER() OVER(PARTITION BY codigo_grupo order by codigo_grupo, codigo_subgrupo, detalhes_1, descricao_subgrupo, detalhes_2, origem, saldo, saldo_computado) AS rowcontrol_num
from (
-- 1 BANCOS: active current accounts in the cash flow, except the period's result account 66,
-- with their balance at the end of the reference day; accounts at 0 are left out.
select 1 codigo_grande_grupo,
       'ATIVO' descricao_grande_grupo,
       101 codigo_grupo,
       'BANCOS' descricao_grupo,
       'B' origem,
       x.codigo_banco codigo_subgrupo,
       x.nome descricao_subgrupo,
       x.detalhes_1,
       x.detalhes_2,
       x.saldo,
       x.saldo saldo_computado
  from (select b.codigo_banco,
               c.nome,
               (c.numero_conta || decode(c.digito, null, null, '-') || c.digito) detalhes_1,
               b.nome detalhes_2,
               (tavro_fin.saldo_anterior(c.sequencial_conta_corrente,:data_base)
               - nvl(saldo_c.valor_debito, 0) + nvl(saldo_c.valor_credito, 0)) saldo
          from tavro_fin.conta_corrente c,
               tavro_fin.agencia a,
               tavro_fin.banco b,
               (select s.sequencial_conta_corrente,
                       sum(s.valor_debito) valor_debito,
                       sum(s.valor_credito) valor_credito
                  from tavro_fin.saldo_conta s
                 where s.sequencial_conta_corrente > 0
                   and s.data = :data_base
                 group by s.sequencial_conta_corrente) saldo_c
         where c.sequencial_agencia = a.sequencial_agencia
           and a.codigo_banco = b.codigo_banco
           and c.ativa = 'S'
           and c.incide_fluxo = 1
           and c.sequencial_conta_corrente <> 66
           and saldo_c.sequencial_conta_corrente(+) = c.sequencial_conta_corrente
           and c.codigo_empresa = decode(:codigo_empresa, 0, c.codigo_empresa, :codigo_empresa)
       ) x
 where x.saldo <> 0
UNION ALL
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
UNION ALL
-- 3 ESTOQUES: stock of warehouses 4 and 8 at average cost, per warehouse.
select 1,
       'ATIVO',
       103,
       'ESTOQUES',
       'E',
       x.codigo_almoxarifado,
       x.nome,
       '',
       '',
       round(sum(x.saldo_estoque), 2) saldo,
       round(sum(x.saldo_estoque), 2) saldo_computado
  from (select al.codigo_almoxarifado,
               al.nome,
               round(nvl( tavro_mat.estoque_atual_almoxarifado(m.codigo_material, al.codigo_almoxarifado, to_date(:data_base))
                        * tavro_mat.custo_medio(m.codigo_material, to_date(:data_base), al.codigo_empresa), 0), 6) saldo_estoque
          from tavro_mat.material m,
               tavro_ven.produto pr,
               tavro_mat.grupo g,
               tavro_mat.familia f,
               tavro_mat.almoxarifado al,
               tavro_mat.estoque es
         where al.codigo_almoxarifado in (4,8)
           and al.codigo_empresa = decode(nvl(:codigo_empresa, 0), 0, al.codigo_empresa, :codigo_empresa)
           and es.codigo_almoxarifado = al.codigo_almoxarifado
           and m.codigo_material = es.codigo_material
           and m.aplicacao_direta <> 1
           and pr.codigo_material = m.codigo_material
           and g.codigo_grupo = m.codigo_grupo
           and g.codigo_familia = f.codigo_familia
           and f.codigo_familia = m.codigo_familia
       ) x
 group by x.codigo_almoxarifado, x.nome
UNION ALL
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
UNION ALL
-- 5 DEVOLUÇÕES DE COMPRAS: open receivables of purchase returns (origin D with a return note).
-- Printed negative on the asset side; counted positive in the result.
select 1,
       'ATIVO',
       105,
       'COMPENSAÇÕES',
       'DC',
       9999,
       'DEVOLUÇÕES DE COMPRAS',
       '',
       '',
       sum( valor_aberto ) * -1 saldo,
       sum( valor_aberto )  saldo_computado
  from (select t.origem,
               t.codigo_empenho,
               sum(tavro_fin.pkg_titulo_receber.valor_aberto(t.sequencial_titulo_receber, :data_base)) valor_aberto
          from tavro_fin.titulo_receber t,
               tavro_fin.especie_titulo et,
               tavro_fin.relacionamento_titulo_receber r,
               tavro_mat.nota_devolucao d
         where t.origem = 'D'
           and T.data_emissao <= :data_base
           and ((t.data_baixa is null) or (t.data_baixa > :data_base))
           and t.codigo_empresa = decode(:codigo_empresa, 0, t.codigo_empresa, :codigo_empresa)
           and et.sequencial_especie_titulo = t.sequencial_especie_titulo
           and r.sequencial_titulo_receber = t.sequencial_titulo_receber
           and d.sequencial_nota_saida = r.sequencial_nota_saida
         group by t.origem, t.codigo_empenho
       )
UNION ALL
-- 6 RECEBIMENTOS A REGULARIZAR: receipts of the reference month, up to the reference date, of
-- company 1 whose bank movement comes after the date; receipts that identified an unidentified
-- credit are left out.
select 1,
       'ATIVO',
       105,
       'COMPENSAÇÕES',
       'B',
       9998,
       'RECEBIMENTOS A REGULARIZAR',
       '',
       '',
       sum(r.valor_liquido) saldo,
       sum(r.valor_liquido) saldo_computado
  from tavro_fin.titulo_receber t,
       tavro_fin.recebimento_titulo r,
       tavro_fin.movimento_bancario m,
       tavro_fin.cliente c,
       tavro_fin.especie_cobranca es,
       tavro_fin.especie_titulo et,
       tavro_fis.conta_contabil e,
       tavro_fin.conta_corrente cc,
       tavro_fin.tipo_baixa tb,
       tavro_fin.relacionamento_titulo_receber rt,
       tavro_mat.nota_saida ns
 where t.origem in ('F','O')
   and t.codigo_empresa = 1
   and r.sequencial_titulo_receber = t.sequencial_titulo_receber
   and r.data between trunc(:data_base,'MM')  and :data_base
   and m.sequencial_movimento_bancario = r.sequencial_movimento_bancario
   and m.data > :data_base
   and not exists (select 1
                     from tavro_fin.credito_identificado ci
                    where ci.id_recebimento_titulo = r.id_recebimento_titulo)
   and c.codigo_cliente = t.codigo_cliente
   and es.id_especie_cobranca = t.id_especie_cobranca
   and et.sequencial_especie_titulo = t.sequencial_especie_titulo
   and e.conta = t.codigo_empenho
   and cc.sequencial_conta_corrente = m.sequencial_conta_corrente
   and tb.codigo_tipo_baixa = r.codigo_tipo_baixa
   and rt.sequencial_titulo_receber(+) = t.sequencial_titulo_receber
   and ns.sequencial_nota_saida(+) = rt.sequencial_nota_saida
   and nvl(ns.situacao,'I') = 'I'
UNION ALL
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
UNION ALL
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
UNION ALL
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
UNION ALL
-- 10 FORNECEDORES: open purchase payables (origin M), their apportionment charged to ledger
-- account 57, each apportionment row its share of the open amount.
select 2,
       'PASSIVO',
       201,
       'FORNECEDORES',
       r.origem,
       r.conta,
       r.descricao,
       '',
       '',
       r.saldo,
       r.saldo * -1 saldo_computado
  from (select x.origem,
               x.conta,
               x.descricao,
               sum(round(x.valor * x.perc_rateio, 2)) saldo
          from (select tit.origem,
                       cc.conta,
                       cc.descricao,
                       tavro_fin.pkg_titulo_pagar.valor_aberto(tit.sequencial_titulo_pagar, :data_base) valor,
                       (ctp.valor / tit.valor) perc_rateio
                  from tavro_fin.titulo_pagar tit,
                       tavro_fin.custo_titulo_pagar ctp,
                       tavro_fis.conta_contabil cc,
                       tavro_ger.grupo_empenho ge
                 where tit.origem = 'M'
                   and tit.data_emissao <= :data_base
                   and (tit.data_baixa > :data_base or tit.data_baixa is null)
                   and tit.codigo_empresa = decode(:codigo_empresa, 0, tit.codigo_empresa, :codigo_empresa)
                   and ctp.sequencial_titulo_pagar = tit.sequencial_titulo_pagar
                   and cc.conta = 57
                   and cc.conta = ctp.codigo_empenho
                   and ge.codigo_grupo_empenho = cc.codigo_grupo_empenho
               ) x
         group by x.origem, x.conta, x.descricao
       ) r
UNION ALL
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
UNION ALL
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
UNION ALL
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
UNION ALL
-- 14 EMPRESTIMOS A PAGAR: open payables of loans taken (contract type FO), apportioned to the
-- ledger accounts of liability commitments (group type P).
select 2,
       'PASSIVO',
       280,
       'EMPRESTIMOS A PAGAR',
       r.origem,
       r.conta,
       r.descricao,
       '',
       '',
       r.saldo,
       r.saldo * -1 saldo_computado
  from (select x.origem,
               x.conta,
               x.descricao,
               sum(round(x.valor * x.perc_rateio, 2)) saldo
          from (select t.origem,
                       c.conta,
                       c.descricao,
                       tavro_fin.pkg_titulo_pagar.valor_aberto(t.sequencial_titulo_pagar, :data_base) valor,
                       (ctp.valor / t.valor) perc_rateio
                  from tavro_fin.titulo_pagar t,
                       tavro_fin.contrato ct,
                       tavro_fin.tipo_contrato tc,
                       tavro_fin.custo_titulo_pagar ctp,
                       tavro_ger.empenho emp,
                       tavro_ger.grupo_empenho ge,
                       tavro_fis.conta_contabil c
                 where t.origem = 'T'
                   and ct.id_contrato = t.id_contrato
                   and tc.id_tipo_contrato = ct.id_tipo_contrato
                   and tc.tipo = 'FO'
                   and t.data_emissao <= :data_base
                   and (t.data_baixa > :data_base or t.data_baixa is null)
                   and t.codigo_empresa = :codigo_empresa
                   and ctp.sequencial_titulo_pagar(+) = t.sequencial_titulo_pagar
                   and emp.codigo_empenho(+) = ctp.codigo_empenho
                   and ge.codigo_grupo_empenho(+) = emp.codigo_grupo_empenho
                   and c.codigo_conta_contabil(+) = emp.codigo_conta_contabil
                   and nvl(ge.tipo, 'R') = 'P'
               ) x
         group by x.origem, x.conta, x.descricao
       ) r
UNION ALL
-- 15 DIVERSOS (payables): open sundry payables (origin D), apportioned to the ledger accounts
-- of liability commitments (group type P).
select 2,
       'PASSIVO',
       299,
       'DIVERSOS',
       r.origem,
       r.conta,
       r.descricao,
       '',
       '',
       r.saldo,
       r.saldo * -1 saldo_computado
  from (select x.origem,
               x.conta,
               x.descricao,
               sum(round(x.valor * x.perc_rateio, 2)) saldo
          from (select t.origem,
                       c.conta,
                       c.descricao,
                       tavro_fin.pkg_titulo_pagar.valor_aberto(t.sequencial_titulo_pagar, :data_base) valor,
                       (ctp.valor / t.valor) perc_rateio
                  from tavro_fin.titulo_pagar t,
                       tavro_fin.custo_titulo_pagar ctp,
                       tavro_ger.empenho emp,
                       tavro_ger.grupo_empenho ge,
                       tavro_fis.conta_contabil c
                 where t.origem = 'D'
                   and t.data_emissao <= :data_base
                   and (t.data_baixa > :data_base or t.data_baixa is null)
                   and t.codigo_empresa = :codigo_empresa
                   and ctp.sequencial_titulo_pagar(+) = t.sequencial_titulo_pagar
                   and emp.codigo_empenho(+) = ctp.codigo_empenho
                   and ge.codigo_grupo_empenho(+) = emp.codigo_grupo_empenho
                   and c.codigo_conta_contabil(+) = emp.codigo_conta_contabil
                   and nvl(ge.tipo, 'R') = 'P'
               ) x
         group by x.origem, x.conta, x.descricao
       ) r
UNION ALL
-- 16 RENEGOCIACOES (payables): open renegotiated payables (origin O), apportioned per ledger
-- account, every row under code 9996; titles without apportionment add nothing.
select 2,
       'PASSIVO',
       299,
       'DIVERSOS',
       r.origem,
       9996,
       'RENEGOCIACOES (TITULOS CONVERTIDOS)',
       '',
       '',
       r.saldo,
       r.saldo * -1 saldo_computado
  from (select x.origem,
               x.conta,
               x.descricao,
               sum(round(x.valor * x.perc_rateio, 2)) saldo
          from (select t.origem,
                       c.conta,
                       c.descricao,
                       tavro_fin.pkg_titulo_pagar.valor_aberto(t.sequencial_titulo_pagar, :data_base) valor,
                       (ctp.valor / t.valor) perc_rateio
                  from tavro_fin.titulo_pagar t,
                       tavro_fin.custo_titulo_pagar ctp,
                       tavro_ger.empenho emp,
                       tavro_ger.grupo_empenho ge,
                       tavro_fis.conta_contabil c
                 where t.origem = 'O'
                   and t.data_emissao <= :data_base
                   and (t.data_baixa > :data_base or t.data_baixa is null)
                   and t.codigo_empresa = :codigo_empresa
                   and ctp.sequencial_titulo_pagar(+) = t.sequencial_titulo_pagar
                   and emp.codigo_empenho(+) = ctp.codigo_empenho
                   and ge.codigo_grupo_empenho(+) = emp.codigo_grupo_empenho
                   and c.codigo_conta_contabil(+) = emp.codigo_conta_contabil
               ) x
         group by x.origem, x.conta, x.descricao
       ) r
UNION ALL
-- 17 RESULTADO DO PERIODO: the profit-and-loss current account 66, also when its balance is 0.
select 2,
       'PASSIVO',
       900,
       'RESULTADO DO PERIODO',
       'B',
       x.codigo_banco,
       x.nome,
       x.detalhes_1,
       x.detalhes_2,
       x.saldo,
       x.saldo * -1 saldo_computado
  from (select b.codigo_banco,
               c.nome,
               (c.numero_conta || decode(c.digito, null, null, '-') || c.digito) detalhes_1,
               b.nome detalhes_2,
               (tavro_fin.saldo_anterior(c.sequencial_conta_corrente,:data_base)
               - nvl(saldo_c.valor_debito, 0) + nvl(saldo_c.valor_credito, 0)) saldo
          from tavro_fin.conta_corrente c,
               tavro_fin.agencia a,
               tavro_fin.banco b,
               (select s.sequencial_conta_corrente,
                       sum(s.valor_debito) valor_debito,
                       sum(s.valor_credito) valor_credito
                  from tavro_fin.saldo_conta s
                 where s.sequencial_conta_corrente > 0
                   and s.data = :data_base
                 group by s.sequencial_conta_corrente) saldo_c
         where c.sequencial_agencia = a.sequencial_agencia
           and a.codigo_banco = b.codigo_banco
           and c.ativa = 'S'
           and c.incide_fluxo = 1
           and c.sequencial_conta_corrente = 66
           and saldo_c.sequencial_conta_corrente(+) = c.sequencial_conta_corrente
           and c.codigo_empresa = decode(:codigo_empresa, 0, c.codigo_empresa, :codigo_empresa)
       ) x
-- Balance sheet (CTB004): end of the branches and the order of the rows.
)
order by codigo_grupo, codigo_subgrupo, detalhes_1, rowcontrol_num

// The suite's tables in the server's DDL.
namespace suite {
extern const char* const kSchemaDdl;
const char* const kSchemaDdl = R"SQL(
-- The suite's tables in the server's DDL, each after the tables it refers to. Statements
-- end with a semicolon at the end of a line.

CREATE TABLE tavro.versao_esquema (
    versao          NUMBER(5)      NOT NULL,
    aplicado_em     DATE           NOT NULL,
    descricao       VARCHAR2(200),
    CONSTRAINT pk_versao_esquema PRIMARY KEY (versao)
);

CREATE TABLE tavro.dual (
    dummy           VARCHAR2(1)
);

CREATE TABLE tavro.tavro_session (
    name            VARCHAR2(200)  NOT NULL,
    c_value         VARCHAR2(4000),
    n_value         NUMBER
);
CREATE INDEX ix_tavro_session_name ON tavro.tavro_session (name);

CREATE TABLE tavro.config_tavro (
    id_config       NUMBER(1)      NOT NULL,
    moeda_nacional  NUMBER(10)     NOT NULL,
    CONSTRAINT pk_config_tavro PRIMARY KEY (id_config)
);

CREATE TABLE tavro.usuario (
    login           VARCHAR2(30)   NOT NULL,
    nome            VARCHAR2(100),
    senha_hash      VARCHAR2(200)  NOT NULL,
    ativo           NUMBER(1)      DEFAULT 1 NOT NULL,
    CONSTRAINT pk_usuario PRIMARY KEY (login)
);

CREATE TABLE tavro.papel (
    nome            VARCHAR2(30)   NOT NULL,
    senha_hash      VARCHAR2(200),
    CONSTRAINT pk_papel PRIMARY KEY (nome)
);

CREATE TABLE tavro.usuario_papel (
    login           VARCHAR2(30)   NOT NULL,
    papel           VARCHAR2(30)   NOT NULL,
    CONSTRAINT pk_usuario_papel PRIMARY KEY (login, papel),
    CONSTRAINT fk_usuario_papel_usuario FOREIGN KEY (login) REFERENCES tavro.usuario (login),
    CONSTRAINT fk_usuario_papel_papel FOREIGN KEY (papel) REFERENCES tavro.papel (nome)
);

CREATE TABLE tavro_fis.empresa (
    codigo_empresa  NUMBER(4)      NOT NULL,
    razao_social    VARCHAR2(100)  NOT NULL,
    nome_fantasia   VARCHAR2(60),
    cnpj            VARCHAR2(18),
    logotipo        BLOB,
    CONSTRAINT pk_empresa PRIMARY KEY (codigo_empresa)
);

CREATE TABLE tavro.usuario_empresa (
    login           VARCHAR2(30)   NOT NULL,
    codigo_empresa  NUMBER(4)      NOT NULL,
    CONSTRAINT pk_usuario_empresa PRIMARY KEY (login, codigo_empresa),
    CONSTRAINT fk_usuario_empresa_usuario FOREIGN KEY (login) REFERENCES tavro.usuario (login),
    CONSTRAINT fk_usuario_empresa_empresa FOREIGN KEY (codigo_empresa) REFERENCES tavro_fis.empresa (codigo_empresa)
);

CREATE TABLE tavro.erro_mensagem (
    codigo          VARCHAR2(100)  NOT NULL,
    mensagem        VARCHAR2(4000) NOT NULL,
    CONSTRAINT pk_erro_mensagem PRIMARY KEY (codigo)
);

CREATE TABLE tavro_ger.grupo_empenho (
    codigo_grupo_empenho NUMBER(10) NOT NULL,
    descricao       VARCHAR2(100)  NOT NULL,
    tipo            VARCHAR2(1),
    CONSTRAINT pk_grupo_empenho PRIMARY KEY (codigo_grupo_empenho)
);

CREATE TABLE tavro_fis.conta_contabil (
    codigo_conta_contabil NUMBER(10) NOT NULL,
    conta           NUMBER(10)     NOT NULL,
    descricao       VARCHAR2(100)  NOT NULL,
    codigo_grupo_empenho NUMBER(10),
    CONSTRAINT pk_conta_contabil PRIMARY KEY (codigo_conta_contabil),
    CONSTRAINT uk_conta_contabil_conta UNIQUE (conta),
    CONSTRAINT fk_conta_contabil_grupo FOREIGN KEY (codigo_grupo_empenho) REFERENCES tavro_ger.grupo_empenho (codigo_grupo_empenho)
);

CREATE TABLE tavro_fis.inconsistencia_contabilizacao (
    codigo_empresa  NUMBER(4),
    data            DATE,
    chave           NUMBER(15),
    especie         VARCHAR2(60),
    documento       VARCHAR2(60),
    descricao_erro  VARCHAR2(4000)
);

CREATE TABLE tavro_ger.empenho (
    codigo_empenho  NUMBER(10)     NOT NULL,
    descricao       VARCHAR2(100)  NOT NULL,
    codigo_grupo_empenho NUMBER(10),
    codigo_conta_contabil NUMBER(10),
    CONSTRAINT pk_empenho PRIMARY KEY (codigo_empenho),
    CONSTRAINT fk_empenho_grupo FOREIGN KEY (codigo_grupo_empenho) REFERENCES tavro_ger.grupo_empenho (codigo_grupo_empenho),
    CONSTRAINT fk_empenho_conta FOREIGN KEY (codigo_conta_contabil) REFERENCES tavro_fis.conta_contabil (codigo_conta_contabil)
);

CREATE TABLE tavro_ger.objeto_custo (
    codigo_objeto_custo NUMBER(10) NOT NULL,
    descricao_objeto_custo VARCHAR2(100) NOT NULL,
    CONSTRAINT pk_objeto_custo PRIMARY KEY (codigo_objeto_custo)
);

CREATE TABLE tavro_fin.indice (
    codigo_indice   NUMBER(10)     NOT NULL,
    descricao       VARCHAR2(60)   NOT NULL,
    sigla           VARCHAR2(10),
    CONSTRAINT pk_indice PRIMARY KEY (codigo_indice)
);

CREATE TABLE tavro_fin.cotacao_indice (
    codigo_indice   NUMBER(10)     NOT NULL,
    data            DATE           NOT NULL,
    valor           NUMBER(18,8)   NOT NULL,
    CONSTRAINT pk_cotacao_indice PRIMARY KEY (codigo_indice, data),
    CONSTRAINT fk_cotacao_indice_indice FOREIGN KEY (codigo_indice) REFERENCES tavro_fin.indice (codigo_indice)
);

CREATE TABLE tavro_fin.banco (
    codigo_banco    NUMBER(5)      NOT NULL,
    nome            VARCHAR2(60)   NOT NULL,
    CONSTRAINT pk_banco PRIMARY KEY (codigo_banco)
);

CREATE TABLE tavro_fin.agencia (
    sequencial_agencia NUMBER(10)  NOT NULL,
    codigo_banco    NUMBER(5)      NOT NULL,
    numero_agencia  VARCHAR2(10),
    nome            VARCHAR2(60),
    CONSTRAINT pk_agencia PRIMARY KEY (sequencial_agencia),
    CONSTRAINT fk_agencia_banco FOREIGN KEY (codigo_banco) REFERENCES tavro_fin.banco (codigo_banco)
);

CREATE TABLE tavro_fin.conta_corrente (
    sequencial_conta_corrente NUMBER(10) NOT NULL,
    sequencial_agencia NUMBER(10)  NOT NULL,
    codigo_empresa  NUMBER(4)      NOT NULL,
    numero_conta    VARCHAR2(20)   NOT NULL,
    digito          VARCHAR2(2),
    nome            VARCHAR2(60)   NOT NULL,
    ativa           VARCHAR2(1)    DEFAULT 'S' NOT NULL,
    incide_fluxo    NUMBER(1)      DEFAULT 1 NOT NULL,
    saldo_inicial   NUMBER(15,2)   DEFAULT 0 NOT NULL,
    CONSTRAINT pk_conta_corrente PRIMARY KEY (sequencial_conta_corrente),
    CONSTRAINT fk_conta_corrente_agencia FOREIGN KEY (sequencial_agencia) REFERENCES tavro_fin.agencia (sequencial_agencia),
    CONSTRAINT fk_conta_corrente_empresa FOREIGN KEY (codigo_empresa) REFERENCES tavro_fis.empresa (codigo_empresa)
);

CREATE TABLE tavro_fin.saldo_conta (
    sequencial_conta_corrente NUMBER(10) NOT NULL,
    data            DATE           NOT NULL,
    valor_debito    NUMBER(15,2)   DEFAULT 0 NOT NULL,
    valor_credito   NUMBER(15,2)   DEFAULT 0 NOT NULL,
    CONSTRAINT pk_saldo_conta PRIMARY KEY (sequencial_conta_corrente, data),
    CONSTRAINT fk_saldo_conta_conta FOREIGN KEY (sequencial_conta_corrente) REFERENCES tavro_fin.conta_corrente (sequencial_conta_corrente)
);

CREATE TABLE tavro_fin.especie_movimento (
    codigo_especie_movimento NUMBER(5) NOT NULL,
    descricao       VARCHAR2(60)   NOT NULL,
    tipo            VARCHAR2(1)    NOT NULL,
    CONSTRAINT pk_especie_movimento PRIMARY KEY (codigo_especie_movimento)
);

CREATE TABLE tavro_fin.historico_bancario (
    codigo_historico_bancario NUMBER(5) NOT NULL,
    descricao       VARCHAR2(60)   NOT NULL,
    codigo_empenho  NUMBER(10),
    transferencia   NUMBER(1)      DEFAULT 0 NOT NULL,
    CONSTRAINT pk_historico_bancario PRIMARY KEY (codigo_historico_bancario),
    CONSTRAINT fk_historico_bancario_empenho FOREIGN KEY (codigo_empenho) REFERENCES tavro_ger.empenho (codigo_empenho)
);

CREATE TABLE tavro_fin.movimento_bancario (
    sequencial_movimento_bancario NUMBER(12) NOT NULL,
    sequencial_conta_corrente NUMBER(10) NOT NULL,
    data            DATE           NOT NULL,
    documento       VARCHAR2(30),
    valor           NUMBER(15,2)   NOT NULL,
    codigo_especie_movimento NUMBER(5) NOT NULL,
    codigo_historico NUMBER(5)     NOT NULL,
    codigo_empenho  NUMBER(10),
    codigo_objeto_custo NUMBER(10),
    origem          VARCHAR2(1)    NOT NULL,
    CONSTRAINT pk_movimento_bancario PRIMARY KEY (sequencial_movimento_bancario),
    CONSTRAINT fk_mov_bancario_conta FOREIGN KEY (sequencial_conta_corrente) REFERENCES tavro_fin.conta_corrente (sequencial_conta_corrente),
    CONSTRAINT fk_mov_bancario_especie FOREIGN KEY (codigo_especie_movimento) REFERENCES tavro_fin.especie_movimento (codigo_especie_movimento),
    CONSTRAINT fk_mov_bancario_historico FOREIGN KEY (codigo_historico) REFERENCES tavro_fin.historico_bancario (codigo_historico_bancario),
    CONSTRAINT fk_mov_bancario_objeto FOREIGN KEY (codigo_objeto_custo) REFERENCES tavro_ger.objeto_custo (codigo_objeto_custo)
);
CREATE INDEX ix_mov_bancario_conta_data ON tavro_fin.movimento_bancario (sequencial_conta_corrente, data);
CREATE INDEX ix_mov_bancario_data ON tavro_fin.movimento_bancario (data);

CREATE TABLE tavro_fin.cliente (
    codigo_cliente  NUMBER(10)     NOT NULL,
    razao_social    VARCHAR2(100)  NOT NULL,
    cnpj_cpf        VARCHAR2(18),
    CONSTRAINT pk_cliente PRIMARY KEY (codigo_cliente)
);

CREATE TABLE tavro_fin.especie_cobranca (
    id_especie_cobranca NUMBER(5)  NOT NULL,
    descricao       VARCHAR2(60)   NOT NULL,
    CONSTRAINT pk_especie_cobranca PRIMARY KEY (id_especie_cobranca)
);

CREATE TABLE tavro_fin.especie_titulo (
    sequencial_especie_titulo NUMBER(5) NOT NULL,
    descricao       VARCHAR2(60)   NOT NULL,
    CONSTRAINT pk_especie_titulo PRIMARY KEY (sequencial_especie_titulo)
);

CREATE TABLE tavro_fin.tipo_baixa (
    codigo_tipo_baixa NUMBER(5)    NOT NULL,
    descricao       VARCHAR2(60)   NOT NULL,
    CONSTRAINT pk_tipo_baixa PRIMARY KEY (codigo_tipo_baixa)
);

CREATE TABLE tavro_fin.tipo_contrato (
    id_tipo_contrato NUMBER(5)     NOT NULL,
    descricao       VARCHAR2(60)   NOT NULL,
    tipo            VARCHAR2(2)    NOT NULL,
    CONSTRAINT pk_tipo_contrato PRIMARY KEY (id_tipo_contrato)
);

CREATE TABLE tavro_fin.contrato (
    id_contrato     NUMBER(10)     NOT NULL,
    id_tipo_contrato NUMBER(5)     NOT NULL,
    numero_contrato VARCHAR2(30),
    codigo_empresa  NUMBER(4),
    data_contrato   DATE,
    valor           NUMBER(15,2),
    CONSTRAINT pk_contrato PRIMARY KEY (id_contrato),
    CONSTRAINT fk_contrato_tipo FOREIGN KEY (id_tipo_contrato) REFERENCES tavro_fin.tipo_contrato (id_tipo_contrato)
);

CREATE TABLE tavro_fin.titulo_receber (
    sequencial_titulo_receber NUMBER(12) NOT NULL,
    codigo_empresa  NUMBER(4)      NOT NULL,
    numero_titulo   VARCHAR2(30)   NOT NULL,
    origem          VARCHAR2(1)    NOT NULL,
    codigo_cliente  NUMBER(10)     NOT NULL,
    id_especie_cobranca NUMBER(5)  NOT NULL,
    sequencial_especie_titulo NUMBER(5),
    codigo_empenho  NUMBER(10)     NOT NULL,
    id_contrato     NUMBER(10),
    data_emissao    DATE           NOT NULL,
    data_vencimento DATE,
    data_baixa      DATE,
    valor           NUMBER(15,2)   NOT NULL,
    codigo_indice   NUMBER(10),
    valor_fechamento_cambio NUMBER(18,8) DEFAULT 0,
    CONSTRAINT pk_titulo_receber PRIMARY KEY (sequencial_titulo_receber),
    CONSTRAINT fk_titulo_receber_empresa FOREIGN KEY (codigo_empresa) REFERENCES tavro_fis.empresa (codigo_empresa),
    CONSTRAINT fk_titulo_receber_cliente FOREIGN KEY (codigo_cliente) REFERENCES tavro_fin.cliente (codigo_cliente),
    CONSTRAINT fk_titulo_receber_cobranca FOREIGN KEY (id_especie_cobranca) REFERENCES tavro_fin.especie_cobranca (id_especie_cobranca),
    CONSTRAINT fk_titulo_receber_especie FOREIGN KEY (sequencial_especie_titulo) REFERENCES tavro_fin.especie_titulo (sequencial_especie_titulo),
    CONSTRAINT fk_titulo_receber_empenho FOREIGN KEY (codigo_empenho) REFERENCES tavro_ger.empenho (codigo_empenho),
    CONSTRAINT fk_titulo_receber_contrato FOREIGN KEY (id_contrato) REFERENCES tavro_fin.contrato (id_contrato),
    CONSTRAINT fk_titulo_receber_indice FOREIGN KEY (codigo_indice) REFERENCES tavro_fin.indice (codigo_indice)
);
CREATE INDEX ix_titulo_receber_emissao ON tavro_fin.titulo_receber (codigo_empresa, origem, data_emissao);
CREATE INDEX ix_titulo_receber_cliente ON tavro_fin.titulo_receber (codigo_cliente);

CREATE TABLE tavro_mat.fornecedor (
    codigo_fornecedor NUMBER(10)   NOT NULL,
    razao_social    VARCHAR2(100)  NOT NULL,
    cnpj            VARCHAR2(18),
    CONSTRAINT pk_fornecedor PRIMARY KEY (codigo_fornecedor)
);

CREATE TABLE tavro_nfe.nota_fiscal (
    id_nota_fiscal  NUMBER(12)     NOT NULL,
    numero          NUMBER(10)     NOT NULL,
    serie           VARCHAR2(3),
    chave_acesso    VARCHAR2(44),
    data_emissao    DATE           NOT NULL,
    CONSTRAINT pk_nota_fiscal PRIMARY KEY (id_nota_fiscal)
);

CREATE TABLE tavro_mat.nota_saida (
    sequencial_nota_saida NUMBER(12) NOT NULL,
    codigo_empresa  NUMBER(4)      NOT NULL,
    nota_saida      NUMBER(10)     NOT NULL,
    situacao        VARCHAR2(1)    NOT NULL,
    codigo_cliente  NUMBER(10),
    codigo_fornecedor NUMBER(10),
    id_nota_fiscal  NUMBER(12),
    data_emissao    DATE           NOT NULL,
    valor_total     NUMBER(15,2)   NOT NULL,
    CONSTRAINT pk_nota_saida PRIMARY KEY (sequencial_nota_saida),
    CONSTRAINT fk_nota_saida_empresa FOREIGN KEY (codigo_empresa) REFERENCES tavro_fis.empresa (codigo_empresa),
    CONSTRAINT fk_nota_saida_cliente FOREIGN KEY (codigo_cliente) REFERENCES tavro_fin.cliente (codigo_cliente),
    CONSTRAINT fk_nota_saida_fornecedor FOREIGN KEY (codigo_fornecedor) REFERENCES tavro_mat.fornecedor (codigo_fornecedor),
    CONSTRAINT fk_nota_saida_nfe FOREIGN KEY (id_nota_fiscal) REFERENCES tavro_nfe.nota_fiscal (id_nota_fiscal)
);
CREATE INDEX ix_nota_saida_emissao ON tavro_mat.nota_saida (data_emissao);

CREATE TABLE tavro_fin.relacionamento_titulo_receber (
    sequencial_titulo_receber NUMBER(12) NOT NULL,
    sequencial_nota_saida NUMBER(12) NOT NULL,
    CONSTRAINT pk_relacionamento_titulo_receber PRIMARY KEY (sequencial_titulo_receber, sequencial_nota_saida),
    CONSTRAINT fk_rel_titulo_receber_titulo FOREIGN KEY (sequencial_titulo_receber) REFERENCES tavro_fin.titulo_receber (sequencial_titulo_receber),
    CONSTRAINT fk_rel_titulo_receber_nota FOREIGN KEY (sequencial_nota_saida) REFERENCES tavro_mat.nota_saida (sequencial_nota_saida)
);
CREATE INDEX ix_rel_titulo_receber_nota ON tavro_fin.relacionamento_titulo_receber (sequencial_nota_saida);

CREATE TABLE tavro_fin.recebimento_titulo (
    id_recebimento_titulo NUMBER(12) NOT NULL,
    sequencial_titulo_receber NUMBER(12) NOT NULL,
    sequencial_movimento_bancario NUMBER(12),
    codigo_tipo_baixa NUMBER(5)    NOT NULL,
    data            DATE           NOT NULL,
    valor_bruto     NUMBER(15,2)   NOT NULL,
    desconto1       NUMBER(15,2)   DEFAULT 0,
    desconto2       NUMBER(15,2)   DEFAULT 0,
    acrescimo1      NUMBER(15,2)   DEFAULT 0,
    acrescimo2      NUMBER(15,2)   DEFAULT 0,
    valor_liquido   NUMBER(15,2)   NOT NULL,
    CONSTRAINT pk_recebimento_titulo PRIMARY KEY (id_recebimento_titulo),
    CONSTRAINT fk_recebimento_titulo_titulo FOREIGN KEY (sequencial_titulo_receber) REFERENCES tavro_fin.titulo_receber (sequencial_titulo_receber),
    CONSTRAINT fk_recebimento_titulo_mov FOREIGN KEY (sequencial_movimento_bancario) REFERENCES tavro_fin.movimento_bancario (sequencial_movimento_bancario),
    CONSTRAINT fk_recebimento_titulo_baixa FOREIGN KEY (codigo_tipo_baixa) REFERENCES tavro_fin.tipo_baixa (codigo_tipo_baixa)
);
CREATE INDEX ix_recebimento_titulo_titulo ON tavro_fin.recebimento_titulo (sequencial_titulo_receber, data);
CREATE INDEX ix_recebimento_titulo_mov ON tavro_fin.recebimento_titulo (sequencial_movimento_bancario);
CREATE INDEX ix_recebimento_titulo_data ON tavro_fin.recebimento_titulo (data);

CREATE TABLE tavro_fin.recebimento_fatura (
    id_recebimento_fatura NUMBER(12) NOT NULL,
    sequencial_titulo_receber NUMBER(12) NOT NULL,
    codigo_tipo_baixa NUMBER(5)    NOT NULL,
    data            DATE           NOT NULL,
    valor_bruto     NUMBER(15,2)   NOT NULL,
    CONSTRAINT pk_recebimento_fatura PRIMARY KEY (id_recebimento_fatura),
    CONSTRAINT fk_recebimento_fatura_titulo FOREIGN KEY (sequencial_titulo_receber) REFERENCES tavro_fin.titulo_receber (sequencial_titulo_receber),
    CONSTRAINT fk_recebimento_fatura_baixa FOREIGN KEY (codigo_tipo_baixa) REFERENCES tavro_fin.tipo_baixa (codigo_tipo_baixa)
);
CREATE INDEX ix_recebimento_fatura_titulo ON tavro_fin.recebimento_fatura (sequencial_titulo_receber, data);
CREATE INDEX ix_recebimento_fatura_data ON tavro_fin.recebimento_fatura (data);

CREATE TABLE tavro_fin.instrucao_cobranca (
    codigo_instrucao_cobranca NUMBER(5) NOT NULL,
    descricao       VARCHAR2(60)   NOT NULL,
    campo_modificacao VARCHAR2(1),
    tipo_modificacao VARCHAR2(1),
    CONSTRAINT pk_instrucao_cobranca PRIMARY KEY (codigo_instrucao_cobranca)
);

CREATE TABLE tavro_mat.categoria_nota_entrada (
    sequencial_categoria_entrada NUMBER(5) NOT NULL,
    descricao       VARCHAR2(60)   NOT NULL,
    CONSTRAINT pk_categoria_nota_entrada PRIMARY KEY (sequencial_categoria_entrada)
);

CREATE TABLE tavro_mat.nota_entrada (
    sequencial_nota_entrada NUMBER(12) NOT NULL,
    codigo_empresa  NUMBER(4)      NOT NULL,
    nota_entrada    NUMBER(10)     NOT NULL,
    sequencial_categoria_entrada NUMBER(5) NOT NULL,
    codigo_fornecedor NUMBER(10),
    codigo_cliente  NUMBER(10),
    situacao        VARCHAR2(1)    NOT NULL,
    data_emissao    DATE           NOT NULL,
    data_entrada    DATE           NOT NULL,
    valor_total     NUMBER(15,2)   NOT NULL,
    CONSTRAINT pk_nota_entrada PRIMARY KEY (sequencial_nota_entrada),
    CONSTRAINT fk_nota_entrada_empresa FOREIGN KEY (codigo_empresa) REFERENCES tavro_fis.empresa (codigo_empresa),
    CONSTRAINT fk_nota_entrada_categoria FOREIGN KEY (sequencial_categoria_entrada) REFERENCES tavro_mat.categoria_nota_entrada (sequencial_categoria_entrada),
    CONSTRAINT fk_nota_entrada_fornecedor FOREIGN KEY (codigo_fornecedor) REFERENCES tavro_mat.fornecedor (codigo_fornecedor),
    CONSTRAINT fk_nota_entrada_cliente FOREIGN KEY (codigo_cliente) REFERENCES tavro_fin.cliente (codigo_cliente)
);
CREATE INDEX ix_nota_entrada_data ON tavro_mat.nota_entrada (codigo_empresa, data_entrada);
CREATE INDEX ix_nota_entrada_entrada ON tavro_mat.nota_entrada (data_entrada);

CREATE TABLE tavro_ven.boletim_ocorrencia_dev (
    id_boletim_ocorrencia_dev NUMBER(12) NOT NULL,
    sequencial_nota_entrada NUMBER(12) NOT NULL,
    codigo_cliente  NUMBER(10)     NOT NULL,
    data            DATE,
    observacao      VARCHAR2(400),
    CONSTRAINT pk_boletim_ocorrencia_dev PRIMARY KEY (id_boletim_ocorrencia_dev),
    CONSTRAINT fk_boletim_ocorrencia_nota FOREIGN KEY (sequencial_nota_entrada) REFERENCES tavro_mat.nota_entrada (sequencial_nota_entrada),
    CONSTRAINT fk_boletim_ocorrencia_cliente FOREIGN KEY (codigo_cliente) REFERENCES tavro_fin.cliente (codigo_cliente)
);
CREATE INDEX ix_boletim_ocorrencia_nota ON tavro_ven.boletim_ocorrencia_dev (sequencial_nota_entrada);

CREATE TABLE tavro_fin.instrucao_titulo (
    id_instrucao_titulo NUMBER(12) NOT NULL,
    sequencial_titulo_receber NUMBER(12),
    id_boletim_ocorrencia_dev NUMBER(12),
    codigo_instrucao_cobranca NUMBER(5) NOT NULL,
    data            DATE           NOT NULL,
    complemento     VARCHAR2(100),
    CONSTRAINT pk_instrucao_titulo PRIMARY KEY (id_instrucao_titulo),
    CONSTRAINT fk_instrucao_titulo_titulo FOREIGN KEY (sequencial_titulo_receber) REFERENCES tavro_fin.titulo_receber (sequencial_titulo_receber),
    CONSTRAINT fk_instrucao_titulo_boletim FOREIGN KEY (id_boletim_ocorrencia_dev) REFERENCES tavro_ven.boletim_ocorrencia_dev (id_boletim_ocorrencia_dev),
    CONSTRAINT fk_instrucao_titulo_instrucao FOREIGN KEY (codigo_instrucao_cobranca) REFERENCES tavro_fin.instrucao_cobranca (codigo_instrucao_cobranca)
);
CREATE INDEX ix_instrucao_titulo_titulo ON tavro_fin.instrucao_titulo (sequencial_titulo_receber, data);
CREATE INDEX ix_instrucao_titulo_boletim ON tavro_fin.instrucao_titulo (id_boletim_ocorrencia_dev);
CREATE INDEX ix_instrucao_titulo_data ON tavro_fin.instrucao_titulo (data);

CREATE TABLE tavro_fin.credito_indefinido (
    id_credito_indefinido NUMBER(12) NOT NULL,
    sequencial_movimento_bancario NUMBER(12) NOT NULL,
    codigo_cliente  NUMBER(10),
    tipo            VARCHAR2(1)    NOT NULL,
    valor           NUMBER(15,2)   NOT NULL,
    data_identificacao DATE,
    usuario_estorno VARCHAR2(30),
    data_devolucao  DATE,
    CONSTRAINT pk_credito_indefinido PRIMARY KEY (id_credito_indefinido),
    CONSTRAINT fk_credito_indefinido_mov FOREIGN KEY (sequencial_movimento_bancario) REFERENCES tavro_fin.movimento_bancario (sequencial_movimento_bancario),
    CONSTRAINT fk_credito_indefinido_cliente FOREIGN KEY (codigo_cliente) REFERENCES tavro_fin.cliente (codigo_cliente)
);
CREATE INDEX ix_credito_indefinido_mov ON tavro_fin.credito_indefinido (sequencial_movimento_bancario);

CREATE TABLE tavro_fin.credito_identificado (
    id_credito_identificado NUMBER(12) NOT NULL,
    id_credito_indefinido NUMBER(12) NOT NULL,
    id_recebimento_titulo NUMBER(12) NOT NULL,
    CONSTRAINT pk_credito_identificado PRIMARY KEY (id_credito_identificado),
    CONSTRAINT fk_credito_identificado_cred FOREIGN KEY (id_credito_indefinido) REFERENCES tavro_fin.credito_indefinido (id_credito_indefinido),
    CONSTRAINT fk_credito_identificado_rec FOREIGN KEY (id_recebimento_titulo) REFERENCES tavro_fin.recebimento_titulo (id_recebimento_titulo)
);
CREATE INDEX ix_credito_identificado_cred ON tavro_fin.credito_identificado (id_credito_indefinido);
CREATE INDEX ix_credito_identificado_rec ON tavro_fin.credito_identificado (id_recebimento_titulo);

CREATE TABLE tavro_fin.credito_identificado_devolucao (
    id_credito_identificado_dev NUMBER(12) NOT NULL,
    id_credito_indefinido NUMBER(12) NOT NULL,
    sequencial_movimento_bancario NUMBER(12) NOT NULL,
    CONSTRAINT pk_credito_identificado_dev PRIMARY KEY (id_credito_identificado_dev),
    CONSTRAINT fk_credito_ident_dev_cred FOREIGN KEY (id_credito_indefinido) REFERENCES tavro_fin.credito_indefinido (id_credito_indefinido),
    CONSTRAINT fk_credito_ident_dev_mov FOREIGN KEY (sequencial_movimento_bancario) REFERENCES tavro_fin.movimento_bancario (sequencial_movimento_bancario)
);
CREATE INDEX ix_credito_ident_dev_cred ON tavro_fin.credito_identificado_devolucao (id_credito_indefinido);

CREATE TABLE tavro_fin.movimento_cheque_pre (
    id_movimento_cheque_pre NUMBER(12) NOT NULL,
    sequencial_movimento_bancario NUMBER(12) NOT NULL,
    numero_cheque   VARCHAR2(20),
    data            DATE           NOT NULL,
    valor_liquido   NUMBER(15,2)   NOT NULL,
    CONSTRAINT pk_movimento_cheque_pre PRIMARY KEY (id_movimento_cheque_pre),
    CONSTRAINT fk_mov_cheque_pre_mov FOREIGN KEY (sequencial_movimento_bancario) REFERENCES tavro_fin.movimento_bancario (sequencial_movimento_bancario)
);
CREATE INDEX ix_mov_cheque_pre_mov ON tavro_fin.movimento_cheque_pre (sequencial_movimento_bancario);

CREATE TABLE tavro_fin.titulo_pagar (
    sequencial_titulo_pagar NUMBER(12) NOT NULL,
    codigo_empresa  NUMBER(4)      NOT NULL,
    numero_titulo   VARCHAR2(30)   NOT NULL,
    origem          VARCHAR2(1)    NOT NULL,
    situacao_aprovacao VARCHAR2(1),
    codigo_fornecedor NUMBER(10)   NOT NULL,
    sequencial_nota_entrada NUMBER(12),
    id_contrato     NUMBER(10),
    data_emissao    DATE           NOT NULL,
    data_vencimento DATE,
    data_baixa      DATE,
    valor           NUMBER(15,2)   NOT NULL,
    codigo_indice   NUMBER(10),
    valor_fechamento_cambio NUMBER(18,8) DEFAULT 0,
    CONSTRAINT pk_titulo_pagar PRIMARY KEY (sequencial_titulo_pagar),
    CONSTRAINT fk_titulo_pagar_empresa FOREIGN KEY (codigo_empresa) REFERENCES tavro_fis.empresa (codigo_empresa),
    CONSTRAINT fk_titulo_pagar_fornecedor FOREIGN KEY (codigo_fornecedor) REFERENCES tavro_mat.fornecedor (codigo_fornecedor),
    CONSTRAINT fk_titulo_pagar_nota FOREIGN KEY (sequencial_nota_entrada) REFERENCES tavro_mat.nota_entrada (sequencial_nota_entrada),
    CONSTRAINT fk_titulo_pagar_contrato FOREIGN KEY (id_contrato) REFERENCES tavro_fin.contrato (id_contrato),
    CONSTRAINT fk_titulo_pagar_indice FOREIGN KEY (codigo_indice) REFERENCES tavro_fin.indice (codigo_indice)
);
CREATE INDEX ix_titulo_pagar_emissao ON tavro_fin.titulo_pagar (codigo_empresa, origem, data_emissao);
CREATE INDEX ix_titulo_pagar_nota ON tavro_fin.titulo_pagar (sequencial_nota_entrada);
CREATE INDEX ix_titulo_pagar_origem_baixa ON tavro_fin.titulo_pagar (origem, data_baixa);

CREATE TABLE tavro_fin.custo_titulo_pagar (
    id_custo_titulo_pagar NUMBER(12) NOT NULL,
    sequencial_titulo_pagar NUMBER(12) NOT NULL,
    codigo_empenho  NUMBER(10)     NOT NULL,
    codigo_objeto_custo NUMBER(10),
    valor           NUMBER(15,2)   NOT NULL,
    CONSTRAINT pk_custo_titulo_pagar PRIMARY KEY (id_custo_titulo_pagar),
    CONSTRAINT fk_custo_titulo_pagar_titulo FOREIGN KEY (sequencial_titulo_pagar) REFERENCES tavro_fin.titulo_pagar (sequencial_titulo_pagar),
    CONSTRAINT fk_custo_titulo_pagar_empenho FOREIGN KEY (codigo_empenho) REFERENCES tavro_ger.empenho (codigo_empenho),
    CONSTRAINT fk_custo_titulo_pagar_objeto FOREIGN KEY (codigo_objeto_custo) REFERENCES tavro_ger.objeto_custo (codigo_objeto_custo)
);
CREATE INDEX ix_custo_titulo_pagar_titulo ON tavro_fin.custo_titulo_pagar (sequencial_titulo_pagar);
CREATE INDEX ix_custo_titulo_pagar_empenho ON tavro_fin.custo_titulo_pagar (codigo_empenho);

CREATE TABLE tavro_fin.pagamento_titulo (
    id_pagamento_titulo NUMBER(12) NOT NULL,
    sequencial_titulo_pagar NUMBER(12) NOT NULL,
    sequencial_movimento_bancario NUMBER(12),
    codigo_tipo_baixa NUMBER(5)    NOT NULL,
    data            DATE           NOT NULL,
    valor_bruto     NUMBER(15,2)   NOT NULL,
    desconto1       NUMBER(15,2)   DEFAULT 0,
    desconto2       NUMBER(15,2)   DEFAULT 0,
    acrescimo1      NUMBER(15,2)   DEFAULT 0,
    acrescimo2      NUMBER(15,2)   DEFAULT 0,
    valor_liquido   NUMBER(15,2)   NOT NULL,
    CONSTRAINT pk_pagamento_titulo PRIMARY KEY (id_pagamento_titulo),
    CONSTRAINT fk_pagamento_titulo_titulo FOREIGN KEY (sequencial_titulo_pagar) REFERENCES tavro_fin.titulo_pagar (sequencial_titulo_pagar),
    CONSTRAINT fk_pagamento_titulo_mov FOREIGN KEY (sequencial_movimento_bancario) REFERENCES tavro_fin.movimento_bancario (sequencial_movimento_bancario),
    CONSTRAINT fk_pagamento_titulo_baixa FOREIGN KEY (codigo_tipo_baixa) REFERENCES tavro_fin.tipo_baixa (codigo_tipo_baixa)
);
CREATE INDEX ix_pagamento_titulo_titulo ON tavro_fin.pagamento_titulo (sequencial_titulo_pagar, data);
CREATE INDEX ix_pagamento_titulo_mov ON tavro_fin.pagamento_titulo (sequencial_movimento_bancario);
CREATE INDEX ix_pagamento_titulo_data ON tavro_fin.pagamento_titulo (data);

CREATE TABLE tavro_fin.adiantamento_fornecedor (
    id_adiantamento_fornecedor NUMBER(12) NOT NULL,
    sequencial_titulo_pagar NUMBER(12) NOT NULL,
    valor_adiantamento NUMBER(15,2) NOT NULL,
    CONSTRAINT pk_adiantamento_fornecedor PRIMARY KEY (id_adiantamento_fornecedor),
    CONSTRAINT fk_adiantamento_forn_titulo FOREIGN KEY (sequencial_titulo_pagar) REFERENCES tavro_fin.titulo_pagar (sequencial_titulo_pagar)
);
CREATE INDEX ix_adiantamento_forn_titulo ON tavro_fin.adiantamento_fornecedor (sequencial_titulo_pagar);

CREATE TABLE tavro_fin.adiantamento_resarcimento (
    id_adiantamento_resarcimento NUMBER(12) NOT NULL,
    id_adiantamento_fornecedor NUMBER(12) NOT NULL,
    sequencial_titulo_receber NUMBER(12) NOT NULL,
    CONSTRAINT pk_adiantamento_resarcimento PRIMARY KEY (id_adiantamento_resarcimento),
    CONSTRAINT fk_adiant_resarc_adiantamento FOREIGN KEY (id_adiantamento_fornecedor) REFERENCES tavro_fin.adiantamento_fornecedor (id_adiantamento_fornecedor),
    CONSTRAINT fk_adiant_resarc_titulo FOREIGN KEY (sequencial_titulo_receber) REFERENCES tavro_fin.titulo_receber (sequencial_titulo_receber)
);
CREATE INDEX ix_adiant_resarc_adiantamento ON tavro_fin.adiantamento_resarcimento (id_adiantamento_fornecedor);

CREATE TABLE tavro_fin.transacao_titulo_pagar (
    id_transacao_titulo_pagar NUMBER(12) NOT NULL,
    data            DATE           NOT NULL,
    CONSTRAINT pk_transacao_titulo_pagar PRIMARY KEY (id_transacao_titulo_pagar)
);

CREATE TABLE tavro_fin.pagamento_tit_com_adiantamento (
    id_pagamento_tit_com_adiant NUMBER(12) NOT NULL,
    sequencial_titulo_adiantamento NUMBER(12) NOT NULL,
    sequencial_titulo_pagar NUMBER(12) NOT NULL,
    id_transacao_titulo_pagar NUMBER(12) NOT NULL,
    valor_pago      NUMBER(15,2)   NOT NULL,
    CONSTRAINT pk_pagamento_tit_com_adiant PRIMARY KEY (id_pagamento_tit_com_adiant),
    CONSTRAINT fk_pag_tit_adiant_adiantamento FOREIGN KEY (sequencial_titulo_adiantamento) REFERENCES tavro_fin.titulo_pagar (sequencial_titulo_pagar),
    CONSTRAINT fk_pag_tit_adiant_titulo FOREIGN KEY (sequencial_titulo_pagar) REFERENCES tavro_fin.titulo_pagar (sequencial_titulo_pagar),
    CONSTRAINT fk_pag_tit_adiant_transacao FOREIGN KEY (id_transacao_titulo_pagar) REFERENCES tavro_fin.transacao_titulo_pagar (id_transacao_titulo_pagar)
);
CREATE INDEX ix_pag_tit_adiant_adiantamento ON tavro_fin.pagamento_tit_com_adiantamento (sequencial_titulo_adiantamento);
CREATE INDEX ix_pag_tit_adiant_titulo ON tavro_fin.pagamento_tit_com_adiantamento (sequencial_titulo_pagar);

CREATE TABLE tavro_fin.parametros (
    codigo_empresa  NUMBER(4)      NOT NULL,
    ocorrencia_adiantamento NUMBER(5),
    CONSTRAINT pk_parametros PRIMARY KEY (codigo_empresa),
    CONSTRAINT fk_parametros_empresa FOREIGN KEY (codigo_empresa) REFERENCES tavro_fis.empresa (codigo_empresa)
);

CREATE TABLE tavro_fin.historico_ocorrencia (
    id_historico_ocorrencia NUMBER(12) NOT NULL,
    sequencial_titulo_pagar NUMBER(12) NOT NULL,
    id_ocorrencia_pagar NUMBER(5)  NOT NULL,
    data            DATE,
    observacao      VARCHAR2(400),
    complemento     VARCHAR2(100),
    CONSTRAINT pk_historico_ocorrencia PRIMARY KEY (id_historico_ocorrencia),
    CONSTRAINT fk_historico_ocorrencia_titulo FOREIGN KEY (sequencial_titulo_pagar) REFERENCES tavro_fin.titulo_pagar (sequencial_titulo_pagar)
);
CREATE INDEX ix_historico_ocorrencia_titulo ON tavro_fin.historico_ocorrencia (sequencial_titulo_pagar);

CREATE TABLE tavro_fin.pagamento_fatura (
    id_pagamento_fatura NUMBER(12) NOT NULL,
    data            DATE           NOT NULL,
    valor_bruto     NUMBER(15,2)   NOT NULL,
    CONSTRAINT pk_pagamento_fatura PRIMARY KEY (id_pagamento_fatura)
);

CREATE TABLE tavro_fin.transacao_pagar_efetuada (
    id_transacao_pagamento NUMBER(12) NOT NULL,
    id_pagamento_fatura NUMBER(12) NOT NULL,
    CONSTRAINT pk_transacao_pagar_efetuada PRIMARY KEY (id_transacao_pagamento, id_pagamento_fatura),
    CONSTRAINT fk_transacao_pagar_ef_pagamento FOREIGN KEY (id_pagamento_fatura) REFERENCES tavro_fin.pagamento_fatura (id_pagamento_fatura)
);

CREATE TABLE tavro_fin.transacao_receber_pagar (
    id_transacao_receber_pagar NUMBER(12) NOT NULL,
    sequencial_nota_entrada NUMBER(12) NOT NULL,
    id_transacao_pagamento NUMBER(12) NOT NULL,
    CONSTRAINT pk_transacao_receber_pagar PRIMARY KEY (id_transacao_receber_pagar),
    CONSTRAINT fk_transacao_rec_pag_nota FOREIGN KEY (sequencial_nota_entrada) REFERENCES tavro_mat.nota_entrada (sequencial_nota_entrada)
);
CREATE INDEX ix_transacao_rec_pag_nota ON tavro_fin.transacao_receber_pagar (sequencial_nota_entrada);

CREATE TABLE tavro_mat.familia (
    codigo_familia  NUMBER(5)      NOT NULL,
    nome            VARCHAR2(60)   NOT NULL,
    CONSTRAINT pk_familia PRIMARY KEY (codigo_familia)
);

CREATE TABLE tavro_mat.grupo (
    codigo_grupo    NUMBER(5)      NOT NULL,
    codigo_familia  NUMBER(5)      NOT NULL,
    nome            VARCHAR2(60)   NOT NULL,
    CONSTRAINT pk_grupo PRIMARY KEY (codigo_grupo),
    CONSTRAINT fk_grupo_familia FOREIGN KEY (codigo_familia) REFERENCES tavro_mat.familia (codigo_familia)
);

CREATE TABLE tavro_mat.unidade_conversao (
    id_unidade_conversao NUMBER(10) NOT NULL,
    codigo_material NUMBER(10),
    unidade_origem  VARCHAR2(6)    NOT NULL,
    unidade_destino VARCHAR2(6)    NOT NULL,
    fator           NUMBER(18,8)   NOT NULL,
    CONSTRAINT pk_unidade_conversao PRIMARY KEY (id_unidade_conversao)
);
CREATE INDEX ix_unidade_conversao ON tavro_mat.unidade_conversao (unidade_origem, unidade_destino, codigo_material);

CREATE TABLE tavro_mat.material (
    codigo_material NUMBER(10)     NOT NULL,
    descricao       VARCHAR2(100)  NOT NULL,
    codigo_familia  NUMBER(5)      NOT NULL,
    codigo_grupo    NUMBER(5)      NOT NULL,
    tipo_material   VARCHAR2(1)    NOT NULL,
    aplicacao_direta NUMBER(1)     DEFAULT 0 NOT NULL,
    unidade_estoque VARCHAR2(6)    NOT NULL,
    CONSTRAINT pk_material PRIMARY KEY (codigo_material),
    CONSTRAINT fk_material_familia FOREIGN KEY (codigo_familia) REFERENCES tavro_mat.familia (codigo_familia),
    CONSTRAINT fk_material_grupo FOREIGN KEY (codigo_grupo) REFERENCES tavro_mat.grupo (codigo_grupo)
);
CREATE INDEX ix_material_grupo ON tavro_mat.material (codigo_grupo);

CREATE TABLE tavro_mat.almoxarifado (
    codigo_almoxarifado NUMBER(5)  NOT NULL,
    codigo_empresa  NUMBER(4)      NOT NULL,
    nome            VARCHAR2(60)   NOT NULL,
    CONSTRAINT pk_almoxarifado PRIMARY KEY (codigo_almoxarifado),
    CONSTRAINT fk_almoxarifado_empresa FOREIGN KEY (codigo_empresa) REFERENCES tavro_fis.empresa (codigo_empresa)
);

CREATE TABLE tavro_mat.estoque (
    codigo_almoxarifado NUMBER(5)  NOT NULL,
    codigo_material NUMBER(10)     NOT NULL,
    estoque_minimo  NUMBER(15,4),
    CONSTRAINT pk_estoque PRIMARY KEY (codigo_almoxarifado, codigo_material),
    CONSTRAINT fk_estoque_almoxarifado FOREIGN KEY (codigo_almoxarifado) REFERENCES tavro_mat.almoxarifado (codigo_almoxarifado),
    CONSTRAINT fk_estoque_material FOREIGN KEY (codigo_material) REFERENCES tavro_mat.material (codigo_material)
);
CREATE INDEX ix_estoque_material ON tavro_mat.estoque (codigo_material);

CREATE TABLE tavro_mat.movimento_estoque (
    id_movimento_estoque NUMBER(12) NOT NULL,
    codigo_almoxarifado NUMBER(5)  NOT NULL,
    codigo_material NUMBER(10)     NOT NULL,
    data            DATE           NOT NULL,
    tipo            VARCHAR2(1)    NOT NULL,
    quantidade      NUMBER(15,4)   NOT NULL,
    quantidade_volumes NUMBER(15,4) NOT NULL,
    valor_total     NUMBER(15,2),
    documento       VARCHAR2(30),
    CONSTRAINT pk_movimento_estoque PRIMARY KEY (id_movimento_estoque),
    CONSTRAINT fk_movimento_estoque_estoque FOREIGN KEY (codigo_almoxarifado, codigo_material) REFERENCES tavro_mat.estoque (codigo_almoxarifado, codigo_material)
);
CREATE INDEX ix_movimento_estoque_material ON tavro_mat.movimento_estoque (codigo_material, data, tipo, id_movimento_estoque, codigo_almoxarifado, quantidade, valor_total);
CREATE INDEX ix_movimento_estoque_almox ON tavro_mat.movimento_estoque (codigo_almoxarifado, codigo_material, data, tipo, quantidade, quantidade_volumes);

CREATE TABLE tavro_mat.item_entrada (
    sequencial_item_entrada NUMBER(12) NOT NULL,
    sequencial_nota_entrada NUMBER(12) NOT NULL,
    codigo_material NUMBER(10)     NOT NULL,
    quantidade      NUMBER(15,4)   NOT NULL,
    unidade_entrada VARCHAR2(6)    NOT NULL,
    valor_mercadoria NUMBER(15,2),
    valor_ipi       NUMBER(15,2),
    valor_icms_st   NUMBER(15,2),
    valor_frete     NUMBER(15,2),
    despesas_acessorias NUMBER(15,2),
    desconto_nota   NUMBER(15,2),
    CONSTRAINT pk_item_entrada PRIMARY KEY (sequencial_item_entrada),
    CONSTRAINT fk_item_entrada_nota FOREIGN KEY (sequencial_nota_entrada) REFERENCES tavro_mat.nota_entrada (sequencial_nota_entrada),
    CONSTRAINT fk_item_entrada_material FOREIGN KEY (codigo_material) REFERENCES tavro_mat.material (codigo_material)
);
CREATE INDEX ix_item_entrada_nota ON tavro_mat.item_entrada (sequencial_nota_entrada);

CREATE TABLE tavro_mat.vencimentos_nota (
    id_vencimento_nota NUMBER(12)  NOT NULL,
    sequencial_nota_entrada NUMBER(12) NOT NULL,
    sequencial_titulo_pagar NUMBER(12) NOT NULL,
    data_vencimento DATE,
    valor           NUMBER(15,2),
    valor_pago      NUMBER(15,2),
    CONSTRAINT pk_vencimentos_nota PRIMARY KEY (id_vencimento_nota),
    CONSTRAINT fk_vencimentos_nota_nota FOREIGN KEY (sequencial_nota_entrada) REFERENCES tavro_mat.nota_entrada (sequencial_nota_entrada),
    CONSTRAINT fk_vencimentos_nota_titulo FOREIGN KEY (sequencial_titulo_pagar) REFERENCES tavro_fin.titulo_pagar (sequencial_titulo_pagar)
);
CREATE INDEX ix_vencimentos_nota_titulo ON tavro_mat.vencimentos_nota (sequencial_titulo_pagar);
CREATE INDEX ix_vencimentos_nota_nota ON tavro_mat.vencimentos_nota (sequencial_nota_entrada);

CREATE TABLE tavro_mat.nota_devolucao (
    id_nota_devolucao NUMBER(12)   NOT NULL,
    sequencial_nota_saida NUMBER(12) NOT NULL,
    sequencial_nota_entrada NUMBER(12),
    CONSTRAINT pk_nota_devolucao PRIMARY KEY (id_nota_devolucao),
    CONSTRAINT fk_nota_devolucao_saida FOREIGN KEY (sequencial_nota_saida) REFERENCES tavro_mat.nota_saida (sequencial_nota_saida),
    CONSTRAINT fk_nota_devolucao_entrada FOREIGN KEY (sequencial_nota_entrada) REFERENCES tavro_mat.nota_entrada (sequencial_nota_entrada)
);
CREATE INDEX ix_nota_devolucao_saida ON tavro_mat.nota_devolucao (sequencial_nota_saida);

CREATE TABLE tavro_ven.produto (
    codigo_produto  NUMBER(10)     NOT NULL,
    codigo_material NUMBER(10)     NOT NULL,
    descricao       VARCHAR2(100),
    CONSTRAINT pk_produto PRIMARY KEY (codigo_produto),
    CONSTRAINT fk_produto_material FOREIGN KEY (codigo_material) REFERENCES tavro_mat.material (codigo_material)
);
CREATE INDEX ix_produto_material ON tavro_ven.produto (codigo_material);

CREATE TABLE tavro_ven.adiantamento_viagem (
    id_adiantamento_viagem NUMBER(12) NOT NULL,
    id_adiantamento_fornecedor NUMBER(12) NOT NULL,
    destino         VARCHAR2(100),
    CONSTRAINT pk_adiantamento_viagem PRIMARY KEY (id_adiantamento_viagem),
    CONSTRAINT fk_adiantamento_viagem_adiant FOREIGN KEY (id_adiantamento_fornecedor) REFERENCES tavro_fin.adiantamento_fornecedor (id_adiantamento_fornecedor)
);
CREATE INDEX ix_adiantamento_viagem_adiant ON tavro_ven.adiantamento_viagem (id_adiantamento_fornecedor);

CREATE TABLE tavro_nfe.item_nota (
    id_item_nota    NUMBER(12)     NOT NULL,
    id_nota_fiscal  NUMBER(12)     NOT NULL,
    codigo_material NUMBER(10)     NOT NULL,
    quantidade      NUMBER(15,4)   NOT NULL,
    quantidade_volumes NUMBER(15,4) NOT NULL,
    valor_unitario  NUMBER(15,6),
    total_item      NUMBER(15,2)   NOT NULL,
    CONSTRAINT pk_item_nota PRIMARY KEY (id_item_nota),
    CONSTRAINT fk_item_nota_nota FOREIGN KEY (id_nota_fiscal) REFERENCES tavro_nfe.nota_fiscal (id_nota_fiscal),
    CONSTRAINT fk_item_nota_material FOREIGN KEY (codigo_material) REFERENCES tavro_mat.material (codigo_material)
);
CREATE INDEX ix_item_nota_nota ON tavro_nfe.item_nota (id_nota_fiscal);
)SQL";
}  // namespace suite

-- A small suite company for the income statement, month of March 2024 (base date 2024-03-15:
-- period 2024-03-01 .. 2024-03-15, opening stock on 2024-02-29). The tests compute every figure
-- by hand from these rows; the comments say what each row is there to catch.
-- Statements end with a semicolon at the end of a line.

-- Companies: the test login sees 1 and 2, not 3.
insert into tavro_fis.empresa (codigo_empresa, razao_social) values (1, 'ALFA INDÚSTRIA LTDA');
insert into tavro_fis.empresa (codigo_empresa, razao_social) values (2, 'BETA COMÉRCIO LTDA');
insert into tavro_fis.empresa (codigo_empresa, razao_social) values (3, 'GAMA OCULTA S.A.');
insert into tavro.usuario_empresa (login, codigo_empresa) values ('TESTE', 1);
insert into tavro.usuario_empresa (login, codigo_empresa) values ('TESTE', 2);

-- Accounts (the commitment code is the account number).
insert into tavro_fis.conta_contabil (codigo_conta_contabil, conta, descricao) values (31, 31, 'CLIENTES');
insert into tavro_fis.conta_contabil (codigo_conta_contabil, conta, descricao) values (49, 49, 'EMPRESTIMOS');
insert into tavro_fis.conta_contabil (codigo_conta_contabil, conta, descricao) values (57, 57, 'FORNECEDORES DE MERCADORIAS');
insert into tavro_fis.conta_contabil (codigo_conta_contabil, conta, descricao) values (300, 300, 'ALUGUEL');
insert into tavro_fis.conta_contabil (codigo_conta_contabil, conta, descricao) values (310, 310, 'TARIFAS BANCARIAS');
insert into tavro_fis.conta_contabil (codigo_conta_contabil, conta, descricao) values (320, 320, 'RECEITAS FINANCEIRAS');
insert into tavro_fis.conta_contabil (codigo_conta_contabil, conta, descricao) values (330, 330, 'ENERGIA ELETRICA');
insert into tavro_ger.empenho (codigo_empenho, descricao, codigo_conta_contabil) values (31, 'CLIENTES', 31);
insert into tavro_ger.empenho (codigo_empenho, descricao, codigo_conta_contabil) values (49, 'EMPRESTIMOS', 49);
insert into tavro_ger.empenho (codigo_empenho, descricao, codigo_conta_contabil) values (57, 'FORNECEDORES', 57);
insert into tavro_ger.empenho (codigo_empenho, descricao, codigo_conta_contabil) values (300, 'ALUGUEL', 300);
insert into tavro_ger.empenho (codigo_empenho, descricao, codigo_conta_contabil) values (310, 'TARIFAS', 310);
insert into tavro_ger.empenho (codigo_empenho, descricao, codigo_conta_contabil) values (320, 'RECEITAS FIN', 320);
insert into tavro_ger.empenho (codigo_empenho, descricao, codigo_conta_contabil) values (330, 'ENERGIA', 330);
insert into tavro_ger.objeto_custo (codigo_objeto_custo, descricao_objeto_custo) values (1, 'ADMINISTRATIVO');
insert into tavro_ger.objeto_custo (codigo_objeto_custo, descricao_objeto_custo) values (2, 'FABRICA');

-- Materials: 100 and 101 family 1, 102 family 2; 103 is not a product ('M'), 104 is applied
-- directly: neither may count in the stock.
insert into tavro_mat.familia (codigo_familia, nome) values (1, 'ACOS');
insert into tavro_mat.familia (codigo_familia, nome) values (2, 'PLASTICOS');
insert into tavro_mat.grupo (codigo_grupo, codigo_familia, nome) values (10, 1, 'CHAPAS');
insert into tavro_mat.grupo (codigo_grupo, codigo_familia, nome) values (11, 1, 'TUBOS');
insert into tavro_mat.grupo (codigo_grupo, codigo_familia, nome) values (20, 2, 'FILMES');
insert into tavro_mat.material (codigo_material, descricao, codigo_familia, codigo_grupo, tipo_material, aplicacao_direta, unidade_estoque) values (100, 'CHAPA 2MM', 1, 10, 'P', 0, 'KG');
insert into tavro_mat.material (codigo_material, descricao, codigo_familia, codigo_grupo, tipo_material, aplicacao_direta, unidade_estoque) values (101, 'TUBO 1POL', 1, 11, 'P', 0, 'KG');
insert into tavro_mat.material (codigo_material, descricao, codigo_familia, codigo_grupo, tipo_material, aplicacao_direta, unidade_estoque) values (102, 'FILME PE', 2, 20, 'P', 0, 'UN');
insert into tavro_mat.material (codigo_material, descricao, codigo_familia, codigo_grupo, tipo_material, aplicacao_direta, unidade_estoque) values (103, 'OLEO', 1, 10, 'M', 0, 'KG');
insert into tavro_mat.material (codigo_material, descricao, codigo_familia, codigo_grupo, tipo_material, aplicacao_direta, unidade_estoque) values (104, 'CHAPA APLICADA', 1, 10, 'P', 1, 'KG');
-- Material 100 is sold as two products: its stock counts once per product.
insert into tavro_ven.produto (codigo_produto, codigo_material, descricao) values (1000, 100, 'CHAPA 2MM A');
insert into tavro_ven.produto (codigo_produto, codigo_material, descricao) values (1001, 100, 'CHAPA 2MM B');
insert into tavro_ven.produto (codigo_produto, codigo_material, descricao) values (1020, 102, 'FILME PE');
-- Boxes: 12 units for material 102, 10 in general (the material's own conversion wins).
insert into tavro_mat.unidade_conversao (id_unidade_conversao, codigo_material, unidade_origem, unidade_destino, fator) values (1, null, 'CX', 'UN', 10);
insert into tavro_mat.unidade_conversao (id_unidade_conversao, codigo_material, unidade_origem, unidade_destino, fator) values (2, 102, 'CX', 'UN', 12);

-- Warehouses: 4 and 8 count, 5 does not; all of company 1.
insert into tavro_mat.almoxarifado (codigo_almoxarifado, codigo_empresa, nome) values (4, 1, 'ACABADOS');
insert into tavro_mat.almoxarifado (codigo_almoxarifado, codigo_empresa, nome) values (8, 1, 'EXPEDICAO');
insert into tavro_mat.almoxarifado (codigo_almoxarifado, codigo_empresa, nome) values (5, 1, 'MANUTENCAO');
insert into tavro_mat.estoque (codigo_almoxarifado, codigo_material) values (4, 100);
insert into tavro_mat.estoque (codigo_almoxarifado, codigo_material) values (8, 100);
insert into tavro_mat.estoque (codigo_almoxarifado, codigo_material) values (4, 101);
insert into tavro_mat.estoque (codigo_almoxarifado, codigo_material) values (5, 101);
insert into tavro_mat.estoque (codigo_almoxarifado, codigo_material) values (4, 102);
insert into tavro_mat.estoque (codigo_almoxarifado, codigo_material) values (4, 103);
insert into tavro_mat.estoque (codigo_almoxarifado, codigo_material) values (4, 104);
-- Stock movements ('E' in with its value, 'S' out): quantity is the weight in the stock unit,
-- volumes the quantity of the list.
insert into tavro_mat.movimento_estoque (id_movimento_estoque, codigo_almoxarifado, codigo_material, data, tipo, quantidade, quantidade_volumes, valor_total) values (1, 4, 100, to_date('2024-02-10','YYYY-MM-DD'), 'E', 10, 2, 100);
insert into tavro_mat.movimento_estoque (id_movimento_estoque, codigo_almoxarifado, codigo_material, data, tipo, quantidade, quantidade_volumes, valor_total) values (2, 8, 100, to_date('2024-03-01','YYYY-MM-DD'), 'E', 5, 1, 60);
insert into tavro_mat.movimento_estoque (id_movimento_estoque, codigo_almoxarifado, codigo_material, data, tipo, quantidade, quantidade_volumes, valor_total) values (3, 4, 100, to_date('2024-03-05','YYYY-MM-DD'), 'E', 10, 2, 140);
insert into tavro_mat.movimento_estoque (id_movimento_estoque, codigo_almoxarifado, codigo_material, data, tipo, quantidade, quantidade_volumes, valor_total) values (4, 4, 100, to_date('2024-03-20','YYYY-MM-DD'), 'S', 5, 1, null);
insert into tavro_mat.movimento_estoque (id_movimento_estoque, codigo_almoxarifado, codigo_material, data, tipo, quantidade, quantidade_volumes, valor_total) values (5, 4, 101, to_date('2024-01-15','YYYY-MM-DD'), 'E', 8, 4, 80);
insert into tavro_mat.movimento_estoque (id_movimento_estoque, codigo_almoxarifado, codigo_material, data, tipo, quantidade, quantidade_volumes, valor_total) values (6, 5, 101, to_date('2024-01-20','YYYY-MM-DD'), 'E', 2, 1, 20);
insert into tavro_mat.movimento_estoque (id_movimento_estoque, codigo_almoxarifado, codigo_material, data, tipo, quantidade, quantidade_volumes, valor_total) values (7, 4, 101, to_date('2024-03-10','YYYY-MM-DD'), 'S', 2, 1, null);
insert into tavro_mat.movimento_estoque (id_movimento_estoque, codigo_almoxarifado, codigo_material, data, tipo, quantidade, quantidade_volumes, valor_total) values (8, 4, 102, to_date('2024-02-01','YYYY-MM-DD'), 'E', 3, 3, 30);
insert into tavro_mat.movimento_estoque (id_movimento_estoque, codigo_almoxarifado, codigo_material, data, tipo, quantidade, quantidade_volumes, valor_total) values (9, 4, 102, to_date('2024-02-20','YYYY-MM-DD'), 'S', 3, 3, null);
insert into tavro_mat.movimento_estoque (id_movimento_estoque, codigo_almoxarifado, codigo_material, data, tipo, quantidade, quantidade_volumes, valor_total) values (10, 4, 103, to_date('2024-02-05','YYYY-MM-DD'), 'E', 7, 7, 70);
insert into tavro_mat.movimento_estoque (id_movimento_estoque, codigo_almoxarifado, codigo_material, data, tipo, quantidade, quantidade_volumes, valor_total) values (11, 4, 104, to_date('2024-02-05','YYYY-MM-DD'), 'E', 9, 9, 90);

-- Clients, suppliers, kinds.
insert into tavro_fin.cliente (codigo_cliente, razao_social) values (900, 'CLIENTE X');
insert into tavro_mat.fornecedor (codigo_fornecedor, razao_social) values (500, 'FORNECEDOR A');
insert into tavro_fin.especie_cobranca (id_especie_cobranca, descricao) values (1, 'BOLETO');
insert into tavro_fin.especie_titulo (sequencial_especie_titulo, descricao) values (1, 'DUPLICATA');
insert into tavro_fin.tipo_baixa (codigo_tipo_baixa, descricao) values (1, 'CANCELAMENTO');
insert into tavro_fin.tipo_baixa (codigo_tipo_baixa, descricao) values (2, 'LIQUIDACAO');
insert into tavro_mat.categoria_nota_entrada (sequencial_categoria_entrada, descricao) values (1, 'COMPRA');
insert into tavro_fin.instrucao_cobranca (codigo_instrucao_cobranca, descricao, campo_modificacao, tipo_modificacao) values (5, 'ABATIMENTO', 'A', 'A');
insert into tavro_fin.instrucao_cobranca (codigo_instrucao_cobranca, descricao, campo_modificacao, tipo_modificacao) values (7, 'PRORROGACAO', 'V', 'A');
insert into tavro_fin.instrucao_cobranca (codigo_instrucao_cobranca, descricao, campo_modificacao, tipo_modificacao) values (12, 'ABATIMENTO CARTORIO', 'A', 'A');
insert into tavro_fin.instrucao_cobranca (codigo_instrucao_cobranca, descricao, campo_modificacao, tipo_modificacao) values (36, 'ACORDO COMERCIAL', 'A', 'A');

-- Banks: account 10 (company 1), 66 (company 1's profit-and-loss account), 20 (company 2).
insert into tavro_fin.banco (codigo_banco, nome) values (341, 'BANCO X');
insert into tavro_fin.agencia (sequencial_agencia, codigo_banco, numero_agencia) values (1, 341, '0001');
insert into tavro_fin.conta_corrente (sequencial_conta_corrente, sequencial_agencia, codigo_empresa, numero_conta, nome) values (10, 1, 1, '1000', 'ALFA MOVIMENTO');
insert into tavro_fin.conta_corrente (sequencial_conta_corrente, sequencial_agencia, codigo_empresa, numero_conta, nome) values (66, 1, 1, '6600', 'LUCROS E PREJUIZOS');
insert into tavro_fin.conta_corrente (sequencial_conta_corrente, sequencial_agencia, codigo_empresa, numero_conta, nome) values (20, 1, 2, '2000', 'BETA MOVIMENTO');
insert into tavro_fin.especie_movimento (codigo_especie_movimento, descricao, tipo) values (1, 'CREDITO', 'C');
insert into tavro_fin.especie_movimento (codigo_especie_movimento, descricao, tipo) values (2, 'DEBITO', 'D');
insert into tavro_fin.historico_bancario (codigo_historico_bancario, descricao, codigo_empenho, transferencia) values (1, 'LIQUIDACAO', null, 0);
insert into tavro_fin.historico_bancario (codigo_historico_bancario, descricao, codigo_empenho, transferencia) values (2, 'TARIFA', 310, 0);
insert into tavro_fin.historico_bancario (codigo_historico_bancario, descricao, codigo_empenho, transferencia) values (3, 'TRANSFERENCIA', 310, 1);

-- Sales. Note 650 (company 1, issued) holds two items, 600 and 400 of 1000; receivables 1001 and
-- 1002 of 500 each point to it, so each is spread 60/40 over the items (and the item
-- quantities count once per receivable).
insert into tavro_nfe.nota_fiscal (id_nota_fiscal, numero, data_emissao) values (600, 123, to_date('2024-03-01','YYYY-MM-DD'));
insert into tavro_nfe.item_nota (id_item_nota, id_nota_fiscal, codigo_material, quantidade, quantidade_volumes, total_item) values (6001, 600, 100, 30, 3, 600);
insert into tavro_nfe.item_nota (id_item_nota, id_nota_fiscal, codigo_material, quantidade, quantidade_volumes, total_item) values (6002, 600, 102, 10, 10, 400);
insert into tavro_mat.nota_saida (sequencial_nota_saida, codigo_empresa, nota_saida, situacao, codigo_cliente, id_nota_fiscal, data_emissao, valor_total) values (650, 1, 123, 'I', 900, 600, to_date('2024-03-01','YYYY-MM-DD'), 1000);
-- A cancelled note: its receivable 1008 is no sale.
insert into tavro_mat.nota_saida (sequencial_nota_saida, codigo_empresa, nota_saida, situacao, codigo_cliente, data_emissao, valor_total) values (651, 1, 124, 'C', 900, to_date('2024-03-04','YYYY-MM-DD'), 70);
-- Receivables: 1001, 1002 (first day), 1003 (last day, no note: "TITULOS AVULSOS") are sales of
-- company 1; 1004 (the day before) and 1005 (the day after) are outside the period; 1006 ('O')
-- and 1009 ('D') are other revenues; 1007 and 1010 belong to company 2; 1008 has the cancelled note.
insert into tavro_fin.titulo_receber (sequencial_titulo_receber, codigo_empresa, numero_titulo, origem, codigo_cliente, id_especie_cobranca, sequencial_especie_titulo, codigo_empenho, data_emissao, valor) values (1001, 1, '1001', 'F', 900, 1, 1, 31, to_date('2024-03-02','YYYY-MM-DD'), 500);
insert into tavro_fin.titulo_receber (sequencial_titulo_receber, codigo_empresa, numero_titulo, origem, codigo_cliente, id_especie_cobranca, sequencial_especie_titulo, codigo_empenho, data_emissao, valor) values (1002, 1, '1002', 'F', 900, 1, 1, 31, to_date('2024-03-01','YYYY-MM-DD'), 500);
insert into tavro_fin.titulo_receber (sequencial_titulo_receber, codigo_empresa, numero_titulo, origem, codigo_cliente, id_especie_cobranca, sequencial_especie_titulo, codigo_empenho, data_emissao, valor) values (1003, 1, '1003', 'F', 900, 1, 1, 31, to_date('2024-03-15','YYYY-MM-DD'), 250);
insert into tavro_fin.titulo_receber (sequencial_titulo_receber, codigo_empresa, numero_titulo, origem, codigo_cliente, id_especie_cobranca, sequencial_especie_titulo, codigo_empenho, data_emissao, valor) values (1004, 1, '1004', 'F', 900, 1, 1, 31, to_date('2024-02-29','YYYY-MM-DD'), 999);
insert into tavro_fin.titulo_receber (sequencial_titulo_receber, codigo_empresa, numero_titulo, origem, codigo_cliente, id_especie_cobranca, sequencial_especie_titulo, codigo_empenho, data_emissao, valor) values (1005, 1, '1005', 'F', 900, 1, 1, 31, to_date('2024-03-16','YYYY-MM-DD'), 888);
insert into tavro_fin.titulo_receber (sequencial_titulo_receber, codigo_empresa, numero_titulo, origem, codigo_cliente, id_especie_cobranca, sequencial_especie_titulo, codigo_empenho, data_emissao, valor) values (1006, 1, '1006', 'O', 900, 1, 1, 31, to_date('2024-03-03','YYYY-MM-DD'), 120);
insert into tavro_fin.titulo_receber (sequencial_titulo_receber, codigo_empresa, numero_titulo, origem, codigo_cliente, id_especie_cobranca, sequencial_especie_titulo, codigo_empenho, data_emissao, valor) values (1007, 2, '1007', 'F', 900, 1, 1, 31, to_date('2024-03-05','YYYY-MM-DD'), 300);
insert into tavro_fin.titulo_receber (sequencial_titulo_receber, codigo_empresa, numero_titulo, origem, codigo_cliente, id_especie_cobranca, sequencial_especie_titulo, codigo_empenho, data_emissao, valor) values (1008, 1, '1008', 'F', 900, 1, 1, 31, to_date('2024-03-04','YYYY-MM-DD'), 70);
insert into tavro_fin.titulo_receber (sequencial_titulo_receber, codigo_empresa, numero_titulo, origem, codigo_cliente, id_especie_cobranca, sequencial_especie_titulo, codigo_empenho, data_emissao, valor) values (1009, 1, '1009', 'D', 900, 1, 1, 31, to_date('2024-03-15','YYYY-MM-DD'), 30);
insert into tavro_fin.titulo_receber (sequencial_titulo_receber, codigo_empresa, numero_titulo, origem, codigo_cliente, id_especie_cobranca, sequencial_especie_titulo, codigo_empenho, data_emissao, valor) values (1010, 2, '1010', 'D', 900, 1, 1, 31, to_date('2024-03-10','YYYY-MM-DD'), 11);
insert into tavro_fin.relacionamento_titulo_receber (sequencial_titulo_receber, sequencial_nota_saida) values (1001, 650);
insert into tavro_fin.relacionamento_titulo_receber (sequencial_titulo_receber, sequencial_nota_saida) values (1002, 650);
insert into tavro_fin.relacionamento_titulo_receber (sequencial_titulo_receber, sequencial_nota_saida) values (1008, 651);

-- Sales returns: entry note 704 of company 1 (80), 705 of company 2 (45).
insert into tavro_mat.nota_entrada (sequencial_nota_entrada, codigo_empresa, nota_entrada, sequencial_categoria_entrada, codigo_cliente, situacao, data_emissao, data_entrada, valor_total) values (704, 1, 704, 1, 900, 'F', to_date('2024-03-08','YYYY-MM-DD'), to_date('2024-03-08','YYYY-MM-DD'), 80);
insert into tavro_mat.nota_entrada (sequencial_nota_entrada, codigo_empresa, nota_entrada, sequencial_categoria_entrada, codigo_cliente, situacao, data_emissao, data_entrada, valor_total) values (705, 2, 705, 1, 900, 'F', to_date('2024-03-09','YYYY-MM-DD'), to_date('2024-03-09','YYYY-MM-DD'), 45);
insert into tavro_ven.boletim_ocorrencia_dev (id_boletim_ocorrencia_dev, sequencial_nota_entrada, codigo_cliente) values (1, 704, 900);
insert into tavro_ven.boletim_ocorrencia_dev (id_boletim_ocorrencia_dev, sequencial_nota_entrada, codigo_cliente) values (2, 705, 900);
-- Purchase return: an issued outgoing note of company 2 (35), counted for every company.
insert into tavro_mat.nota_saida (sequencial_nota_saida, codigo_empresa, nota_saida, situacao, codigo_fornecedor, data_emissao, valor_total) values (652, 2, 125, 'I', 500, to_date('2024-03-07','YYYY-MM-DD'), 35);
insert into tavro_mat.nota_devolucao (id_nota_devolucao, sequencial_nota_saida) values (1, 652);

-- Purchases: note 700 of company 1 (1000: items of 950 and 50), its payable 800 of 1000 with
-- cost lines 57 (600, the purchase) and 300 (400, an expense, cost object 1).
insert into tavro_mat.nota_entrada (sequencial_nota_entrada, codigo_empresa, nota_entrada, sequencial_categoria_entrada, codigo_fornecedor, situacao, data_emissao, data_entrada, valor_total) values (700, 1, 700, 1, 500, 'F', to_date('2024-03-05','YYYY-MM-DD'), to_date('2024-03-05','YYYY-MM-DD'), 1000);
insert into tavro_mat.item_entrada (sequencial_item_entrada, sequencial_nota_entrada, codigo_material, quantidade, unidade_entrada, valor_mercadoria, valor_ipi, valor_icms_st, valor_frete, despesas_acessorias, desconto_nota) values (7001, 700, 102, 50, 'CX', 800, 100, null, 50, null, null);
insert into tavro_mat.item_entrada (sequencial_item_entrada, sequencial_nota_entrada, codigo_material, quantidade, unidade_entrada, valor_mercadoria) values (7002, 700, 100, 20, 'KG', 50);
insert into tavro_fin.titulo_pagar (sequencial_titulo_pagar, codigo_empresa, numero_titulo, origem, codigo_fornecedor, sequencial_nota_entrada, data_emissao, valor) values (800, 1, '800', 'N', 500, 700, to_date('2024-03-05','YYYY-MM-DD'), 1000);
insert into tavro_fin.custo_titulo_pagar (id_custo_titulo_pagar, sequencial_titulo_pagar, codigo_empenho, codigo_objeto_custo, valor) values (8001, 800, 57, null, 600);
insert into tavro_fin.custo_titulo_pagar (id_custo_titulo_pagar, sequencial_titulo_pagar, codigo_empenho, codigo_objeto_custo, valor) values (8002, 800, 300, 1, 400);
-- Note 701 belongs to company 2: purchases come from company 1 only.
insert into tavro_mat.nota_entrada (sequencial_nota_entrada, codigo_empresa, nota_entrada, sequencial_categoria_entrada, codigo_fornecedor, situacao, data_emissao, data_entrada, valor_total) values (701, 2, 701, 1, 500, 'F', to_date('2024-03-06','YYYY-MM-DD'), to_date('2024-03-06','YYYY-MM-DD'), 200);
insert into tavro_mat.item_entrada (sequencial_item_entrada, sequencial_nota_entrada, codigo_material, quantidade, unidade_entrada, valor_mercadoria) values (7011, 701, 101, 4, 'KG', 200);
insert into tavro_fin.titulo_pagar (sequencial_titulo_pagar, codigo_empresa, numero_titulo, origem, codigo_fornecedor, sequencial_nota_entrada, data_emissao, valor) values (801, 2, '801', 'N', 500, 701, to_date('2024-03-06','YYYY-MM-DD'), 200);
insert into tavro_fin.custo_titulo_pagar (id_custo_titulo_pagar, sequencial_titulo_pagar, codigo_empenho, valor) values (8011, 801, 57, 200);
-- Note 702 of company 1 is not finished ('D'): no purchase.
insert into tavro_mat.nota_entrada (sequencial_nota_entrada, codigo_empresa, nota_entrada, sequencial_categoria_entrada, codigo_fornecedor, situacao, data_emissao, data_entrada, valor_total) values (702, 1, 702, 1, 500, 'D', to_date('2024-03-06','YYYY-MM-DD'), to_date('2024-03-06','YYYY-MM-DD'), 90);
insert into tavro_mat.item_entrada (sequencial_item_entrada, sequencial_nota_entrada, codigo_material, quantidade, unidade_entrada, valor_mercadoria) values (7021, 702, 100, 9, 'KG', 90);
insert into tavro_fin.titulo_pagar (sequencial_titulo_pagar, codigo_empresa, numero_titulo, origem, codigo_fornecedor, sequencial_nota_entrada, data_emissao, valor) values (802, 1, '802', 'N', 500, 702, to_date('2024-03-06','YYYY-MM-DD'), 90);
insert into tavro_fin.custo_titulo_pagar (id_custo_titulo_pagar, sequencial_titulo_pagar, codigo_empenho, valor) values (8021, 802, 57, 90);

-- Bank movements. Receipts (origin 'R') and payments (origin 'P') are never expenses themselves.
insert into tavro_fin.movimento_bancario (sequencial_movimento_bancario, sequencial_conta_corrente, data, valor, codigo_especie_movimento, codigo_historico, codigo_empenho, codigo_objeto_custo, origem) values (5001, 10, to_date('2024-03-06','YYYY-MM-DD'), 490, 1, 1, null, null, 'R');
insert into tavro_fin.movimento_bancario (sequencial_movimento_bancario, sequencial_conta_corrente, data, valor, codigo_especie_movimento, codigo_historico, codigo_empenho, codigo_objeto_custo, origem) values (5002, 10, to_date('2024-03-07','YYYY-MM-DD'), 507.5, 1, 1, null, null, 'R');
insert into tavro_fin.movimento_bancario (sequencial_movimento_bancario, sequencial_conta_corrente, data, valor, codigo_especie_movimento, codigo_historico, codigo_empenho, codigo_objeto_custo, origem) values (5003, 10, to_date('2024-03-08','YYYY-MM-DD'), 248, 1, 1, null, null, 'R');
insert into tavro_fin.movimento_bancario (sequencial_movimento_bancario, sequencial_conta_corrente, data, valor, codigo_especie_movimento, codigo_historico, codigo_empenho, codigo_objeto_custo, origem) values (5004, 10, to_date('2024-03-01','YYYY-MM-DD'), 122, 1, 1, null, null, 'R');
insert into tavro_fin.movimento_bancario (sequencial_movimento_bancario, sequencial_conta_corrente, data, valor, codigo_especie_movimento, codigo_historico, codigo_empenho, codigo_objeto_custo, origem) values (5010, 10, to_date('2024-03-10','YYYY-MM-DD'), 975, 2, 1, null, null, 'P');
insert into tavro_fin.movimento_bancario (sequencial_movimento_bancario, sequencial_conta_corrente, data, valor, codigo_especie_movimento, codigo_historico, codigo_empenho, codigo_objeto_custo, origem) values (5011, 10, to_date('2024-03-11','YYYY-MM-DD'), 104, 2, 1, null, null, 'P');
insert into tavro_fin.movimento_bancario (sequencial_movimento_bancario, sequencial_conta_corrente, data, valor, codigo_especie_movimento, codigo_historico, codigo_empenho, codigo_objeto_custo, origem) values (5012, 10, to_date('2024-03-12','YYYY-MM-DD'), 200, 2, 1, null, null, 'P');
-- Expenses straight on the bank: 5020 (first day, the history's account 310, cost object 1),
-- 5021 (last day, a credit on the movement's own account 320), 5026 (the movement's account 330
-- wins over its history's 310, cost object 2); left out: 5022 (a transfer), 5023 (account 66),
-- 5024 (the day before); 5025 is company 2's.
insert into tavro_fin.movimento_bancario (sequencial_movimento_bancario, sequencial_conta_corrente, data, valor, codigo_especie_movimento, codigo_historico, codigo_empenho, codigo_objeto_custo, origem) values (5020, 10, to_date('2024-03-01','YYYY-MM-DD'), 40, 2, 2, null, 1, 'M');
insert into tavro_fin.movimento_bancario (sequencial_movimento_bancario, sequencial_conta_corrente, data, valor, codigo_especie_movimento, codigo_historico, codigo_empenho, codigo_objeto_custo, origem) values (5021, 10, to_date('2024-03-15','YYYY-MM-DD'), 25, 1, 1, 320, null, 'M');
insert into tavro_fin.movimento_bancario (sequencial_movimento_bancario, sequencial_conta_corrente, data, valor, codigo_especie_movimento, codigo_historico, codigo_empenho, codigo_objeto_custo, origem) values (5022, 10, to_date('2024-03-12','YYYY-MM-DD'), 60, 2, 3, null, null, 'M');
insert into tavro_fin.movimento_bancario (sequencial_movimento_bancario, sequencial_conta_corrente, data, valor, codigo_especie_movimento, codigo_historico, codigo_empenho, codigo_objeto_custo, origem) values (5023, 66, to_date('2024-03-12','YYYY-MM-DD'), 70, 2, 2, null, null, 'M');
insert into tavro_fin.movimento_bancario (sequencial_movimento_bancario, sequencial_conta_corrente, data, valor, codigo_especie_movimento, codigo_historico, codigo_empenho, codigo_objeto_custo, origem) values (5024, 10, to_date('2024-02-29','YYYY-MM-DD'), 15, 2, 2, null, null, 'M');
insert into tavro_fin.movimento_bancario (sequencial_movimento_bancario, sequencial_conta_corrente, data, valor, codigo_especie_movimento, codigo_historico, codigo_empenho, codigo_objeto_custo, origem) values (5025, 20, to_date('2024-03-05','YYYY-MM-DD'), 33, 2, 2, null, 2, 'M');
insert into tavro_fin.movimento_bancario (sequencial_movimento_bancario, sequencial_conta_corrente, data, valor, codigo_especie_movimento, codigo_historico, codigo_empenho, codigo_objeto_custo, origem) values (5026, 10, to_date('2024-03-13','YYYY-MM-DD'), 12, 2, 2, 330, 2, 'M');

-- Receipts: 1001 with a discount of 10; 1002 with surcharges 5 + 2.5; 1003 with a null second
-- discount and surcharge (the row leaves both sums); 1006 settled through an undefined credit
-- (its own branch only, although it names a bank movement too).
insert into tavro_fin.recebimento_titulo (id_recebimento_titulo, sequencial_titulo_receber, sequencial_movimento_bancario, codigo_tipo_baixa, data, valor_bruto, desconto1, desconto2, acrescimo1, acrescimo2, valor_liquido) values (1, 1001, 5001, 2, to_date('2024-03-06','YYYY-MM-DD'), 500, 10, 0, 0, 0, 490);
insert into tavro_fin.recebimento_titulo (id_recebimento_titulo, sequencial_titulo_receber, sequencial_movimento_bancario, codigo_tipo_baixa, data, valor_bruto, desconto1, desconto2, acrescimo1, acrescimo2, valor_liquido) values (2, 1002, 5002, 2, to_date('2024-03-07','YYYY-MM-DD'), 500, 0, 0, 5, 2.5, 507.5);
insert into tavro_fin.recebimento_titulo (id_recebimento_titulo, sequencial_titulo_receber, sequencial_movimento_bancario, codigo_tipo_baixa, data, valor_bruto, desconto1, desconto2, acrescimo1, acrescimo2, valor_liquido) values (3, 1003, 5003, 2, to_date('2024-03-08','YYYY-MM-DD'), 250, 3, null, 1, null, 248);
insert into tavro_fin.recebimento_titulo (id_recebimento_titulo, sequencial_titulo_receber, sequencial_movimento_bancario, codigo_tipo_baixa, data, valor_bruto, desconto1, desconto2, acrescimo1, acrescimo2, valor_liquido) values (4, 1006, 5004, 2, to_date('2024-03-09','YYYY-MM-DD'), 120, 2, 0, 4, 0, 122);
insert into tavro_fin.credito_indefinido (id_credito_indefinido, sequencial_movimento_bancario, codigo_cliente, tipo, valor) values (1, 5004, 900, 'C', 122);
insert into tavro_fin.credito_identificado (id_credito_identificado, id_credito_indefinido, id_recebimento_titulo) values (1, 1, 4);
-- Write-off by cancellation of the February receivable 1004, in March: 99.
insert into tavro_fin.recebimento_fatura (id_recebimento_fatura, sequencial_titulo_receber, codigo_tipo_baixa, data, valor_bruto) values (1, 1004, 1, to_date('2024-03-10','YYYY-MM-DD'), 99);
-- Collection instructions: rebates 15 (company 1) and 4 (company 2) count; 12 is excluded, 7
-- changes no amount; 36 is the commercial agreement (20).
insert into tavro_fin.instrucao_titulo (id_instrucao_titulo, sequencial_titulo_receber, codigo_instrucao_cobranca, data, complemento) values (1, 1001, 5, to_date('2024-03-12','YYYY-MM-DD'), '15');
insert into tavro_fin.instrucao_titulo (id_instrucao_titulo, sequencial_titulo_receber, codigo_instrucao_cobranca, data, complemento) values (2, 1001, 12, to_date('2024-03-12','YYYY-MM-DD'), '7');
insert into tavro_fin.instrucao_titulo (id_instrucao_titulo, sequencial_titulo_receber, codigo_instrucao_cobranca, data, complemento) values (3, 1007, 5, to_date('2024-03-13','YYYY-MM-DD'), '4');
insert into tavro_fin.instrucao_titulo (id_instrucao_titulo, sequencial_titulo_receber, codigo_instrucao_cobranca, data, complemento) values (4, 1002, 36, to_date('2024-03-14','YYYY-MM-DD'), '20');
insert into tavro_fin.instrucao_titulo (id_instrucao_titulo, sequencial_titulo_receber, codigo_instrucao_cobranca, data, complemento) values (5, 1002, 7, to_date('2024-03-14','YYYY-MM-DD'), '3');

-- Payments: 800 paid 975 after discounts 20 + 5 (its 57 line gives the supplier discounts, its
-- 300 line 975 * 400/1000 = 390 of expenses); 803 (57 only) with surcharges 3 + 1; 804 is a loan
-- (account 49): neither.
insert into tavro_fin.pagamento_titulo (id_pagamento_titulo, sequencial_titulo_pagar, sequencial_movimento_bancario, codigo_tipo_baixa, data, valor_bruto, desconto1, desconto2, acrescimo1, acrescimo2, valor_liquido) values (1, 800, 5010, 2, to_date('2024-03-10','YYYY-MM-DD'), 1000, 20, 5, 0, 0, 975);
insert into tavro_fin.titulo_pagar (sequencial_titulo_pagar, codigo_empresa, numero_titulo, origem, codigo_fornecedor, data_emissao, valor) values (803, 1, '803', 'N', 500, to_date('2024-02-15','YYYY-MM-DD'), 100);
insert into tavro_fin.custo_titulo_pagar (id_custo_titulo_pagar, sequencial_titulo_pagar, codigo_empenho, valor) values (8031, 803, 57, 100);
insert into tavro_fin.pagamento_titulo (id_pagamento_titulo, sequencial_titulo_pagar, sequencial_movimento_bancario, codigo_tipo_baixa, data, valor_bruto, desconto1, desconto2, acrescimo1, acrescimo2, valor_liquido) values (3, 803, 5011, 2, to_date('2024-03-11','YYYY-MM-DD'), 100, 0, 0, 3, 1, 104);
insert into tavro_fin.titulo_pagar (sequencial_titulo_pagar, codigo_empresa, numero_titulo, origem, codigo_fornecedor, data_emissao, valor) values (804, 1, '804', 'N', 500, to_date('2024-02-15','YYYY-MM-DD'), 200);
insert into tavro_fin.custo_titulo_pagar (id_custo_titulo_pagar, sequencial_titulo_pagar, codigo_empenho, valor) values (8041, 804, 49, 200);
insert into tavro_fin.pagamento_titulo (id_pagamento_titulo, sequencial_titulo_pagar, sequencial_movimento_bancario, codigo_tipo_baixa, data, valor_bruto, valor_liquido) values (4, 804, 5012, 2, to_date('2024-03-12','YYYY-MM-DD'), 200, 200);

-- A supplier advance (payable 805, account 330, no cost object) settled against entry note 706
-- of March 14th: 150 of expenses.
insert into tavro_fin.titulo_pagar (sequencial_titulo_pagar, codigo_empresa, numero_titulo, origem, codigo_fornecedor, data_emissao, valor) values (805, 1, '805', 'A', 500, to_date('2024-02-20','YYYY-MM-DD'), 300);
insert into tavro_fin.custo_titulo_pagar (id_custo_titulo_pagar, sequencial_titulo_pagar, codigo_empenho, codigo_objeto_custo, valor) values (8051, 805, 330, null, 300);
insert into tavro_fin.adiantamento_fornecedor (id_adiantamento_fornecedor, sequencial_titulo_pagar, valor_adiantamento) values (1, 805, 300);
insert into tavro_mat.nota_entrada (sequencial_nota_entrada, codigo_empresa, nota_entrada, sequencial_categoria_entrada, codigo_fornecedor, situacao, data_emissao, data_entrada, valor_total) values (706, 1, 706, 1, 500, 'F', to_date('2024-03-14','YYYY-MM-DD'), to_date('2024-03-14','YYYY-MM-DD'), 150);
insert into tavro_mat.vencimentos_nota (id_vencimento_nota, sequencial_nota_entrada, sequencial_titulo_pagar, valor, valor_pago) values (1, 706, 805, 150, 150);

-- Company 2 in other months: January has only an expense (no statement data); April has a sale
-- and an expense account whose credits equal its debits (expense total 0); May has a sale and no
-- expense at all.
insert into tavro_fin.movimento_bancario (sequencial_movimento_bancario, sequencial_conta_corrente, data, valor, codigo_especie_movimento, codigo_historico, codigo_empenho, codigo_objeto_custo, origem) values (5027, 20, to_date('2024-01-10','YYYY-MM-DD'), 5, 2, 2, null, null, 'M');
insert into tavro_fin.titulo_receber (sequencial_titulo_receber, codigo_empresa, numero_titulo, origem, codigo_cliente, id_especie_cobranca, sequencial_especie_titulo, codigo_empenho, data_emissao, valor) values (1011, 2, '1011', 'F', 900, 1, 1, 31, to_date('2024-04-10','YYYY-MM-DD'), 100);
insert into tavro_fin.movimento_bancario (sequencial_movimento_bancario, sequencial_conta_corrente, data, valor, codigo_especie_movimento, codigo_historico, codigo_empenho, codigo_objeto_custo, origem) values (5028, 20, to_date('2024-04-03','YYYY-MM-DD'), 50, 1, 2, null, null, 'M');
insert into tavro_fin.movimento_bancario (sequencial_movimento_bancario, sequencial_conta_corrente, data, valor, codigo_especie_movimento, codigo_historico, codigo_empenho, codigo_objeto_custo, origem) values (5029, 20, to_date('2024-04-04','YYYY-MM-DD'), 50, 2, 2, null, null, 'M');
insert into tavro_fin.titulo_receber (sequencial_titulo_receber, codigo_empresa, numero_titulo, origem, codigo_cliente, id_especie_cobranca, sequencial_especie_titulo, codigo_empenho, data_emissao, valor) values (1012, 2, '1012', 'F', 900, 1, 1, 31, to_date('2024-05-02','YYYY-MM-DD'), 40);

-- Purchase returns of June (no other row of the fixture is in June): 660 names no supplier (the
-- supplier is joined outer: it counts), 661 is cancelled, 662 is of July 1st.
insert into tavro_mat.nota_saida (sequencial_nota_saida, codigo_empresa, nota_saida, situacao, codigo_fornecedor, data_emissao, valor_total) values (660, 1, 160, 'I', null, to_date('2024-06-03','YYYY-MM-DD'), 7);
insert into tavro_mat.nota_devolucao (id_nota_devolucao, sequencial_nota_saida) values (10, 660);
insert into tavro_mat.nota_saida (sequencial_nota_saida, codigo_empresa, nota_saida, situacao, codigo_fornecedor, data_emissao, valor_total) values (661, 1, 161, 'C', 500, to_date('2024-06-04','YYYY-MM-DD'), 1000);
insert into tavro_mat.nota_devolucao (id_nota_devolucao, sequencial_nota_saida) values (11, 661);
insert into tavro_mat.nota_saida (sequencial_nota_saida, codigo_empresa, nota_saida, situacao, codigo_fornecedor, data_emissao, valor_total) values (662, 1, 162, 'I', 500, to_date('2024-07-01','YYYY-MM-DD'), 300);
insert into tavro_mat.nota_devolucao (id_nota_devolucao, sequencial_nota_saida) values (12, 662);

-- Payments of June, company 1: 806 is an advance ('A', account 300) and 807 a loan (account
-- 362): no expense; 809 (account 300, 50) is one. 808 is an advance on account 57 (its discount
-- 9 is no supplier discount); 810 (57) gives a discount of 2 and interest of 1.
insert into tavro_fis.conta_contabil (codigo_conta_contabil, conta, descricao) values (362, 362, 'FINANCIAMENTOS');
insert into tavro_ger.empenho (codigo_empenho, descricao, codigo_conta_contabil) values (362, 'FINANCIAMENTOS', 362);
insert into tavro_fin.movimento_bancario (sequencial_movimento_bancario, sequencial_conta_corrente, data, valor, codigo_especie_movimento, codigo_historico, codigo_empenho, codigo_objeto_custo, origem) values (5030, 10, to_date('2024-06-10','YYYY-MM-DD'), 80, 2, 1, null, null, 'P');
insert into tavro_fin.movimento_bancario (sequencial_movimento_bancario, sequencial_conta_corrente, data, valor, codigo_especie_movimento, codigo_historico, codigo_empenho, codigo_objeto_custo, origem) values (5031, 10, to_date('2024-06-11','YYYY-MM-DD'), 70, 2, 1, null, null, 'P');
insert into tavro_fin.movimento_bancario (sequencial_movimento_bancario, sequencial_conta_corrente, data, valor, codigo_especie_movimento, codigo_historico, codigo_empenho, codigo_objeto_custo, origem) values (5032, 10, to_date('2024-06-12','YYYY-MM-DD'), 50, 2, 1, null, null, 'P');
insert into tavro_fin.movimento_bancario (sequencial_movimento_bancario, sequencial_conta_corrente, data, valor, codigo_especie_movimento, codigo_historico, codigo_empenho, codigo_objeto_custo, origem) values (5033, 10, to_date('2024-06-13','YYYY-MM-DD'), 91, 2, 1, null, null, 'P');
insert into tavro_fin.movimento_bancario (sequencial_movimento_bancario, sequencial_conta_corrente, data, valor, codigo_especie_movimento, codigo_historico, codigo_empenho, codigo_objeto_custo, origem) values (5034, 10, to_date('2024-06-14','YYYY-MM-DD'), 39, 2, 1, null, null, 'P');
insert into tavro_fin.titulo_pagar (sequencial_titulo_pagar, codigo_empresa, numero_titulo, origem, codigo_fornecedor, data_emissao, valor) values (806, 1, '806', 'A', 500, to_date('2024-06-01','YYYY-MM-DD'), 80);
insert into tavro_fin.custo_titulo_pagar (id_custo_titulo_pagar, sequencial_titulo_pagar, codigo_empenho, valor) values (8061, 806, 300, 80);
insert into tavro_fin.pagamento_titulo (id_pagamento_titulo, sequencial_titulo_pagar, sequencial_movimento_bancario, codigo_tipo_baixa, data, valor_bruto, valor_liquido) values (6, 806, 5030, 2, to_date('2024-06-10','YYYY-MM-DD'), 80, 80);
insert into tavro_fin.titulo_pagar (sequencial_titulo_pagar, codigo_empresa, numero_titulo, origem, codigo_fornecedor, data_emissao, valor) values (807, 1, '807', 'N', 500, to_date('2024-06-01','YYYY-MM-DD'), 70);
insert into tavro_fin.custo_titulo_pagar (id_custo_titulo_pagar, sequencial_titulo_pagar, codigo_empenho, valor) values (8071, 807, 362, 70);
insert into tavro_fin.pagamento_titulo (id_pagamento_titulo, sequencial_titulo_pagar, sequencial_movimento_bancario, codigo_tipo_baixa, data, valor_bruto, valor_liquido) values (7, 807, 5031, 2, to_date('2024-06-11','YYYY-MM-DD'), 70, 70);
insert into tavro_fin.titulo_pagar (sequencial_titulo_pagar, codigo_empresa, numero_titulo, origem, codigo_fornecedor, data_emissao, valor) values (809, 1, '809', 'N', 500, to_date('2024-06-01','YYYY-MM-DD'), 50);
insert into tavro_fin.custo_titulo_pagar (id_custo_titulo_pagar, sequencial_titulo_pagar, codigo_empenho, valor) values (8091, 809, 300, 50);
insert into tavro_fin.pagamento_titulo (id_pagamento_titulo, sequencial_titulo_pagar, sequencial_movimento_bancario, codigo_tipo_baixa, data, valor_bruto, valor_liquido) values (9, 809, 5032, 2, to_date('2024-06-12','YYYY-MM-DD'), 50, 50);
insert into tavro_fin.titulo_pagar (sequencial_titulo_pagar, codigo_empresa, numero_titulo, origem, codigo_fornecedor, data_emissao, valor) values (808, 1, '808', 'A', 500, to_date('2024-06-01','YYYY-MM-DD'), 100);
insert into tavro_fin.custo_titulo_pagar (id_custo_titulo_pagar, sequencial_titulo_pagar, codigo_empenho, valor) values (8081, 808, 57, 100);
insert into tavro_fin.pagamento_titulo (id_pagamento_titulo, sequencial_titulo_pagar, sequencial_movimento_bancario, codigo_tipo_baixa, data, valor_bruto, desconto1, desconto2, acrescimo1, acrescimo2, valor_liquido) values (8, 808, 5033, 2, to_date('2024-06-13','YYYY-MM-DD'), 100, 9, 0, 0, 0, 91);
insert into tavro_fin.titulo_pagar (sequencial_titulo_pagar, codigo_empresa, numero_titulo, origem, codigo_fornecedor, data_emissao, valor) values (810, 1, '810', 'N', 500, to_date('2024-06-01','YYYY-MM-DD'), 40);
insert into tavro_fin.custo_titulo_pagar (id_custo_titulo_pagar, sequencial_titulo_pagar, codigo_empenho, valor) values (8101, 810, 57, 40);
insert into tavro_fin.pagamento_titulo (id_pagamento_titulo, sequencial_titulo_pagar, sequencial_movimento_bancario, codigo_tipo_baixa, data, valor_bruto, desconto1, desconto2, acrescimo1, acrescimo2, valor_liquido) values (10, 810, 5034, 2, to_date('2024-06-14','YYYY-MM-DD'), 40, 2, 0, 1, 0, 39);
